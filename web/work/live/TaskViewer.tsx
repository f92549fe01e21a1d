import { Globe, X } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";
import { useFocusTrap } from "../../foundation";
import { shortUrl } from "../format";
import { thumbTexts } from "./liveTexts";

export type TaskViewerProps = { titulo: string; url?: string; onClose: () => void; children: ReactNode };

/** The task's browser opened over the window: the live view or the replay. */
export function TaskViewer({ titulo, url, onClose, children }: TaskViewerProps) {
  const box = useRef<HTMLDivElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  // The trap first, so that it remembers what had the focus before the viewer took it.
  useFocusTrap(box, { aoEscape: onClose });
  useEffect(() => close.current?.focus(), []);
  return (
    <div ref={box} className="vn-work-viewer" role="dialog" aria-modal="true" aria-label={titulo}>
      <header>
        <Globe size={18} aria-hidden="true" />
        <div>
          <strong>{titulo}</strong>
          {url ? <small>{shortUrl(url, 60)}</small> : null}
        </div>
        <button ref={close} type="button" aria-label={thumbTexts.close} title={thumbTexts.close} onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      <div className="vn-work-viewer-body">{children}</div>
    </div>
  );
}
