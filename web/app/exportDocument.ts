import { saveDialog, writeFile, toast, documentFormats, type DocumentFormat } from "../foundation";

export const exportFailedText = "Não foi possível guardar o documento. Tenta novamente.";

/** The name the save dialog proposes: the title's letters, digits, blanks, "_" and "-", then the format. */
export function documentFileName(title: string, format: DocumentFormat): string {
  const kept = title
    .normalize("NFC")
    .replace(/[^\p{L}\p{Nd} _-]/gu, "")
    .trim();
  return `${kept === "" ? "documento" : kept}.${format}`;
}

function isDocumentFormat(value: string): value is DocumentFormat {
  return (documentFormats as readonly string[]).includes(value);
}

/**
 * Has the service render a document offered in a reply and saves it where the user chooses. Runs in the background;
 * every failure is one toast, a cancelled dialog none. A 401 here signs nobody out.
 */
export async function exportDocument(
  serverUrl: string,
  token: string,
  format: string,
  title: string,
  markdown: string,
): Promise<void> {
  try {
    // The format comes from a model's reply: only the four known ones reach the request and the file name.
    if (!isDocumentFormat(format)) throw new Error("formato desconhecido");
    const response = await fetch(`${serverUrl}/api/export/document`, {
      method: "POST",
      headers: { authorization: `Bearer ${token}`, "content-type": "application/json" },
      body: JSON.stringify({ format, title, markdown }),
    });
    if (!response.ok) {
      response.body?.cancel().catch(() => undefined);
      throw new Error(`HTTP ${response.status}`);
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    const path = await saveDialog(documentFileName(title, format));
    if (path === null) return;
    await writeFile(path, bytes);
  } catch {
    toast.error(exportFailedText);
  }
}
