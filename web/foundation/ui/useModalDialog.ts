import { useEffect, type RefObject } from "react";
import { useLatest } from "./useLatest";

/**
 * Shows the `<dialog>` modal while the component is mounted (just open where modal dialogs are missing), moves
 * the focus to `focus` when given, and closes it when the component goes. Escape, the dialog's cancel, calls
 * `onClose` instead of closing it: the owner decides, and unmounts it.
 */
export function useModalDialog(
  dialog: RefObject<HTMLDialogElement | null>,
  onClose: () => void,
  focus?: RefObject<HTMLElement | null>,
): void {
  const closeRef = useLatest(onClose);

  useEffect(() => {
    const element = dialog.current;
    if (!element) return;
    const onCancel = (event: Event) => {
      event.preventDefault();
      closeRef.current();
    };
    element.addEventListener("cancel", onCancel);
    if (typeof element.showModal === "function") {
      if (!element.open) element.showModal();
    } else {
      element.setAttribute("open", "");
    }
    focus?.current?.focus();
    return () => {
      element.removeEventListener("cancel", onCancel);
      if (typeof element.close === "function" && element.open) element.close();
    };
  }, [dialog, focus, closeRef]);
}
