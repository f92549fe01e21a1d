import { X } from "lucide-react";
import { useRef, type CSSProperties } from "react";
import { useModalDialog } from "../../foundation";
import { approvalTexts } from "./cardTexts";

export type ScreenshotLightboxProps = { src: string; target: CSSProperties | null; onClose: () => void };

/** The approval's screenshot enlarged in a modal dialog; the backdrop or Escape closes it. */
export function ScreenshotLightbox({ src, target, onClose }: ScreenshotLightboxProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const close = useRef<HTMLButtonElement>(null);

  useModalDialog(dialog, onClose, close);

  return (
    <dialog
      ref={dialog}
      className="vn-work-lightbox"
      aria-label={approvalTexts.enlarged}
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <button ref={close} type="button" aria-label={approvalTexts.close} title={approvalTexts.close} onClick={onClose}>
        <X size={18} aria-hidden="true" />
      </button>
      <div className="vn-work-lightbox-shot">
        <img src={src} alt={approvalTexts.enlargedAlt} />
        {target ? <span className="vn-work-confirm-target" style={target} /> : null}
      </div>
    </dialog>
  );
}
