import { Check, Copy, Download, Pencil, Share2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { toast, useOptionalPlatform } from "../../foundation";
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
  const [menuOpen, setMenuOpen] = useState(false);
  const [sharing, setSharing] = useState(false);
  const menu = useRef<HTMLDivElement>(null);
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

  useEffect(() => {
    if (!menuOpen) return;
    const onDown = (event: MouseEvent) => {
      if (!menu.current?.contains(event.target as Node)) setMenuOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") setMenuOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onDown);
      document.removeEventListener("keydown", onKey);
    };
  }, [menuOpen]);

  const copy = () => {
    writeClipboard(platform?.copyText, resultado).then(
      () => {
        if (alive.current) setCopied(true);
      },
      () => toast.error(resultTexts.copyFailed),
    );
  };

  const exportAs = (formato: string) => {
    setMenuOpen(false);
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
      <div className="vn-work-export" ref={menu}>
        <button
          type="button"
          aria-haspopup="menu"
          aria-expanded={menuOpen}
          onClick={() => setMenuOpen((open) => !open)}
        >
          <Download size={14} aria-hidden="true" />
          {resultTexts.export}
        </button>
        {menuOpen ? (
          <div className="vn-menu" role="menu">
            {exportFormats.map(({ formato, rotulo }) => (
              <button key={formato} type="button" role="menuitem" onClick={() => exportAs(formato)}>
                {rotulo}
              </button>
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
