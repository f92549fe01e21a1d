import { Check, Copy, Download, Pencil, Share2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { MenuItem, toast, useMenu, useOptionalPlatform } from "../../foundation";
import type { TaskViewApi } from "./taskViewApi";
import { exportFormats, resultTexts } from "./viewTexts";

const COPIED_MS = 1500;

export type ResultActionsProps = {
  taskId: string;
  resultado: string;
  conversationId?: string | null;
  pedido?: string;
  onEditar?: (pedido: string) => void;
  api: TaskViewApi;
};

async function writeClipboard(copyText: ((text: string) => Promise<void>) | undefined, text: string): Promise<void> {
  if (copyText) return copyText(text);
  // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- pages outside a secure context have none
  if (!navigator.clipboard) throw new Error("sem área de transferência");
  return navigator.clipboard.writeText(text);
}

/** Copy, export, share and edit, under a finished task's result. */
export function ResultActions({ taskId, resultado, conversationId, pedido, onEditar, api }: ResultActionsProps) {
  const platform = useOptionalPlatform();
  const [copied, setCopied] = useState(false);
  const [sharing, setSharing] = useState(false);
  const menu = useMenu();
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = () => {
    writeClipboard(platform?.copyText, resultado).then(
      () => {
        if (alive.current) setCopied(true);
      },
      () => toast.error(resultTexts.copyFailed),
    );
  };

  const exportAs = (formato: string) => {
    const path = `/api/work/tasks/${encodeURIComponent(taskId)}/resultado?formato=${formato}`;
    if (platform) platform.download(path);
    else window.location.assign(path);
  };

  const createShare = api.conversations?.createShare;
  const share = () => {
    if (!createShare || !conversationId || sharing) return;
    setSharing(true);
    createShare(conversationId)
      .then(async (answer) => {
        const url = (answer as { url?: unknown } | null)?.url;
        if (typeof url !== "string" || url === "") throw new Error("sem link");
        try {
          await writeClipboard(platform?.copyText, url);
          toast.info(resultTexts.shared);
        } catch {
          toast.info(url);
        }
      })
      .catch(() => toast.error(resultTexts.shareFailed))
      .finally(() => {
        if (alive.current) setSharing(false);
      });
  };

  return (
    <div className="vn-work-actions vn-work-result-actions" role="group" aria-label={resultTexts.group}>
      <button type="button" onClick={copy}>
        {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        {copied ? resultTexts.copied : resultTexts.copy}
      </button>
      <div className="vn-work-export">
        <button {...menu.triggerProps} type="button">
          <Download size={14} aria-hidden="true" />
          {resultTexts.export}
        </button>
        {menu.open ? (
          <div {...menu.menuProps} className="vn-popover vn-menu">
            {exportFormats.map(({ formato, rotulo }) => (
              <MenuItem key={formato} onClick={() => menu.choose(() => exportAs(formato))}>
                {rotulo}
              </MenuItem>
            ))}
          </div>
        ) : null}
      </div>
      {conversationId && createShare ? (
        <button type="button" onClick={share} disabled={sharing}>
          <Share2 size={14} aria-hidden="true" />
          {resultTexts.share}
        </button>
      ) : null}
      {onEditar && pedido ? (
        <button type="button" onClick={() => onEditar(pedido)}>
          <Pencil size={14} aria-hidden="true" />
          {resultTexts.edit}
        </button>
      ) : null}
    </div>
  );
}
