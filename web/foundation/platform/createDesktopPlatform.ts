import { erroDaResposta } from "../api/errors";
import { saveDialog, writeFile } from "../shellServices";
import { toast } from "../ui/toasts";
import { downloadFileName } from "./downloadFileName";
import type { Platform, SavableData } from "./Platform";

export const saveFailedText = "Não foi possível guardar o ficheiro. Tenta novamente.";
export const foreignFileText = "O ficheiro não pertence ao servidor VadiVari.";

export type DesktopPlatformOptions = {
  navigate: (path: string) => void;
  replaceUrl: (path: string) => void;
  pathname: string;
  baseUrl: string;
  /** The session token; the empty text when there is none. */
  token: string;
};

async function toBytes(data: SavableData): Promise<Uint8Array> {
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  return new Uint8Array(await data.arrayBuffer());
}

function sameOrigin(url: string, base: string): URL | null {
  try {
    const resolved = new URL(url, base);
    return resolved.origin === new URL(base).origin ? resolved : null;
  } catch {
    return null;
  }
}

/** The desktop adapter: saving goes through the native save dialog and the framework's file service. */
export function createDesktopPlatform({
  navigate,
  replaceUrl,
  pathname,
  baseUrl,
  token,
}: DesktopPlatformOptions): Platform {
  const saveBlob = async (data: SavableData, name: string): Promise<void> => {
    try {
      const path = await saveDialog(name.replace(/[/\\]/g, "-"));
      if (path === null) return;
      await writeFile(path, await toBytes(data));
    } catch {
      toast.error(saveFailedText);
    }
  };

  const fetchAndSave = async (url: URL, requested: string): Promise<void> => {
    try {
      // Only the token: the client header is for the API client's own calls.
      const response = await fetch(url.href, { headers: { authorization: `Bearer ${token}` } });
      if (!response.ok) {
        toast.error((await erroDaResposta(response)).message);
        return;
      }
      const path = await saveDialog(downloadFileName(response, requested));
      if (path === null) {
        response.body?.cancel().catch(() => undefined);
        return;
      }
      await writeFile(path, new Uint8Array(await response.arrayBuffer()));
    } catch {
      toast.error(saveFailedText);
    }
  };

  const download = (urlOrPath: string): void => {
    const url = sameOrigin(urlOrPath, baseUrl);
    if (!url) {
      toast.error(foreignFileText);
      return;
    }
    void fetchAndSave(url, urlOrPath);
  };

  const copyText = async (text: string): Promise<void> => {
    // Pages outside a secure context have no clipboard.
    const clipboard: Clipboard | undefined = typeof navigator === "undefined" ? undefined : navigator.clipboard;
    if (!clipboard) throw new Error("Área de transferência indisponível.");
    await clipboard.writeText(text);
  };

  return { navigate, replaceUrl, pathname, copyText, saveBlob, download };
}
