import { X } from "lucide-react";
import { useRef, type ReactNode } from "react";
import { useFocusTrap } from "../../foundation";

export type ModalFrameProps = {
  /** The dialog's accessible name. */
  label: string;
  /** A class of its own beside `vn-modal`. */
  className?: string;
  onClose: () => void;
  /** False while a field inside handles Escape itself. */
  escapeCloses?: boolean;
  children?: ReactNode;
};

/** A modal dialog over the window: the focus stays inside; Escape and a press on the backdrop close it. */
export function ModalFrame({ label, className, onClose, escapeCloses = true, children }: ModalFrameProps) {
  const ref = useRef<HTMLDivElement>(null);
  useFocusTrap(ref, { aoEscape: escapeCloses ? onClose : undefined });
  return (
    <div
      className="vn-modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={ref}
        className={className ? `vn-modal ${className}` : "vn-modal"}
        role="dialog"
        aria-modal="true"
        aria-label={label}
      >
        {children}
      </div>
    </div>
  );
}

/** The close button of a dialog's head. */
export function ModalClose({ onClose }: { onClose: () => void }) {
  return (
    <button type="button" className="vn-modal-close" aria-label="Fechar" title="Fechar" onClick={onClose}>
      <X size={16} aria-hidden="true" />
    </button>
  );
}
