import { X } from "lucide-react";
import { useEffect, useId, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useFocusTrap, useLatest, type FocusTarget } from "../../foundation";
import { connectorTexts } from "./connectorTexts";

/**
 * The gallery's dialog frame. It is placed inside the enclosing settings dialog, the one element of the top layer
 * that takes clicks while that dialog is modal; Escape closes this frame only, never the settings dialog under it.
 * As it closes the focus goes back to what had it before, else to `fallbackFocus` (a button that was disabled while
 * the frame was being asked for).
 */
export function ConnectorModal({
  titulo,
  onFechar,
  fallbackFocus,
  children,
}: {
  titulo: ReactNode;
  onFechar: () => void;
  fallbackFocus?: (() => FocusTarget) | undefined;
  children: ReactNode;
}) {
  const anchorRef = useRef<HTMLSpanElement>(null);
  const boxRef = useRef<HTMLDivElement>(null);
  const [target, setTarget] = useState<Element | null>(null);
  const titleId = useId();
  const closeRef = useLatest(onFechar);

  useEffect(() => {
    setTarget(anchorRef.current?.closest("dialog") ?? document.body);
  }, []);

  useFocusTrap(boxRef, { ativo: target !== null, fallbackFocus });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // A handled Escape is no close request for the settings dialog.
      event.preventDefault();
      closeRef.current();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [closeRef]);

  return (
    <span ref={anchorRef} hidden>
      {target
        ? createPortal(
            <div className="vn-modal-backdrop" onClick={onFechar}>
              <div
                ref={boxRef}
                className="vn-modal vn-lig-modal"
                role="dialog"
                aria-modal="true"
                aria-labelledby={titleId}
                onClick={(event) => event.stopPropagation()}
              >
                <div className="vn-modal-head">
                  <h2 className="vn-modal-title" id={titleId}>
                    {titulo}
                  </h2>
                  <button type="button" className="vn-modal-close" aria-label={connectorTexts.close} onClick={onFechar}>
                    <X size={16} aria-hidden="true" />
                  </button>
                </div>
                <div className="vn-modal-body">{children}</div>
              </div>
            </div>,
            target,
          )
        : null}
    </span>
  );
}
