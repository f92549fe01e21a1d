import { X } from "lucide-react";
import { useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useFocusTrap } from "../../foundation";

export type ThreadModalProps = {
  title: string;
  /** The class beside `vn-modal` (`vn-reader`, `vn-feedback-folha`, …). */
  className?: string;
  icon?: ReactNode;
  onClose: () => void;
  children?: ReactNode;
};

/** A modal of the thread: the focus stays inside; Escape, "Fechar" and a press on the backdrop close it. */
export function ThreadModal({ title, className, icon, onClose, children }: ThreadModalProps) {
  const box = useRef<HTMLDivElement>(null);
  useFocusTrap(box, { aoEscape: onClose });
  // In the body: a message's entry animation would otherwise hold the fixed backdrop inside the message.
  return createPortal(
    <div
      className="vn-modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={box}
        className={className ? `vn-modal ${className}` : "vn-modal"}
        role="dialog"
        aria-modal="true"
        aria-label={title}
      >
        <div className="vn-modal-head">
          <span className="vn-modal-title">
            {icon}
            {title}
          </span>
          <button type="button" className="vn-modal-close" aria-label="Fechar" title="Fechar" onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        {children}
      </div>
    </div>,
    document.body,
  );
}
