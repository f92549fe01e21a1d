import { useContext, useEffect, useState } from "react";
import { TransportContext } from "../../foundation";
import { isPdfBlob, type AttachmentItem } from "./attachmentItems";

export type AttachmentBlob = {
  status: "idle" | "loading" | "ready" | "failed";
  /** An object URL of the fetched file (revoked when it goes), or the item's inline data URL. */
  url: string | null;
  blob: Blob | null;
  pdf: boolean;
};

const idle: AttachmentBlob = { status: "idle", url: null, blob: null, pdf: false };

/**
 * A message's file, fetched once `wanted` (30-second time-out of the client; cancelled when the card goes) and
 * shown through an object URL. An item with inline data needs no fetch; without a file member in the client the
 * fetch fails at once.
 */
export function useAttachmentBlob(item: AttachmentItem, wanted: boolean): AttachmentBlob & { retry: () => void } {
  const transport = useContext(TransportContext);
  const [state, setState] = useState<AttachmentBlob>(idle);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (item.inline) {
      // eslint-disable-next-line react-hooks/set-state-in-effect -- a new item replaces the state of the last one
      setState({ status: "ready", url: item.inline, blob: null, pdf: false });
      return;
    }
    if (!wanted) return;
    if (!transport || typeof transport.file !== "function") {
      setState({ ...idle, status: "failed" });
      return;
    }
    const controller = new AbortController();
    let live = true;
    let url: string | null = null;
    setState({ ...idle, status: "loading" });
    transport
      .file(item.id, controller.signal)
      .then(async (blob) => {
        const pdf = await isPdfBlob(blob, item.mediaType).catch(() => false);
        if (!live) return;
        url = URL.createObjectURL(blob);
        setState({ status: "ready", url, blob, pdf });
      })
      .catch(() => {
        if (live) setState({ ...idle, status: "failed" });
      });
    return () => {
      live = false;
      controller.abort();
      if (url !== null) URL.revokeObjectURL(url);
    };
  }, [transport, item.id, item.inline, item.mediaType, wanted, attempt]);

  return { ...state, retry: () => setAttempt((count) => count + 1) };
}
