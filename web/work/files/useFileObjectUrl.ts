import { useEffect, useState } from "react";
import type { WorkFilesApi } from "./workFilesApi";

export type FileObjectUrl =
  | { readonly status: "idle" | "loading" | "failed"; readonly url: null }
  | { readonly status: "ready"; readonly url: string };

type Loaded = { readonly path: string; readonly result: FileObjectUrl };

/**
 * A service file shown through an object URL, fetched with the session token; the URL is released as soon as
 * the path changes or the caller goes away.
 */
export function useFileObjectUrl(api: Pick<WorkFilesApi, "fileBlob">, path: string | null): FileObjectUrl {
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    if (path === null) return;
    let wanted = true;
    let url: string | null = null;
    api.fileBlob(path).then(
      (blob) => {
        if (!wanted) return;
        url = URL.createObjectURL(blob);
        setLoaded({ path, result: { status: "ready", url } });
      },
      () => {
        if (wanted) setLoaded({ path, result: { status: "failed", url: null } });
      },
    );
    return () => {
      wanted = false;
      if (url !== null) URL.revokeObjectURL(url);
    };
  }, [api, path]);

  if (path === null) return { status: "idle", url: null };
  if (loaded === null || loaded.path !== path) return { status: "loading", url: null };
  return loaded.result;
}
