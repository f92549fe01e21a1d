import { fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Opening, openFromButton } from "../testing";
import { useModalDialog } from "./useModalDialog";

function Modal({ onClose, focused = true }: { onClose: () => void; focused?: boolean }) {
  const dialog = useRef<HTMLDialogElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  useModalDialog(dialog, onClose, focused ? close : undefined);
  return (
    <dialog ref={dialog} aria-label="janela">
      <input aria-label="campo" />
      <button ref={close} type="button">
        fechar
      </button>
    </dialog>
  );
}

// jsdom has no modal dialogs: these stand for the browser's, for the cases that need them.
function installModalDialogs() {
  const proto = HTMLDialogElement.prototype as Partial<HTMLDialogElement>;
  const showModal = vi.fn(function (this: HTMLDialogElement) {
    this.setAttribute("open", "");
  });
  const close = vi.fn(function (this: HTMLDialogElement) {
    this.removeAttribute("open");
  });
  proto.showModal = showModal;
  proto.close = close;
  return { showModal, close };
}

afterEach(() => {
  const proto = HTMLDialogElement.prototype as Partial<HTMLDialogElement>;
  delete proto.showModal;
  delete proto.close;
});

const cancel = (dialog: HTMLElement) => {
  const event = new Event("cancel", { cancelable: true });
  dialog.dispatchEvent(event);
  return event;
};

describe("useModalDialog", () => {
  it("shows the dialog modal once, focuses the given element, and closes it when it goes", () => {
    const modal = installModalDialogs();
    const { rerender, unmount } = render(<Modal onClose={() => undefined} />);
    const dialog = screen.getByRole<HTMLDialogElement>("dialog", { name: "janela" });
    expect(modal.showModal).toHaveBeenCalledTimes(1);
    expect(dialog.open).toBe(true);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "fechar" }));

    rerender(<Modal onClose={() => undefined} />);
    expect(modal.showModal).toHaveBeenCalledTimes(1);
    expect(modal.close).not.toHaveBeenCalled();

    unmount();
    expect(modal.close).toHaveBeenCalledTimes(1);
    expect(dialog.open).toBe(false);
  });

  it("without modal dialogs just opens it, and moves the focus to its first control when given no element", () => {
    render(<Modal onClose={() => undefined} focused={false} />);
    const dialog = screen.getByRole<HTMLDialogElement>("dialog", { name: "janela" });
    expect(dialog.hasAttribute("open")).toBe(true);
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "campo" }));
  });

  it("answers Escape (the dialog's cancel) with the latest onClose and leaves the closing to it", () => {
    installModalDialogs();
    const first = vi.fn();
    const latest = vi.fn();
    const { rerender, unmount } = render(<Modal onClose={first} />);
    const dialog = screen.getByRole<HTMLDialogElement>("dialog", { name: "janela" });
    rerender(<Modal onClose={latest} />);

    const event = cancel(dialog);
    expect(event.defaultPrevented).toBe(true);
    expect(latest).toHaveBeenCalledTimes(1);
    expect(first).not.toHaveBeenCalled();
    expect(dialog.open).toBe(true);

    unmount();
    cancel(dialog);
    expect(latest).toHaveBeenCalledTimes(1);
  });

  it("gives the focus back to the control that opened it, even when a field inside took it as it mounted", () => {
    installModalDialogs();
    function Typed({ onClose }: { onClose: () => void }) {
      const dialog = useRef<HTMLDialogElement>(null);
      useModalDialog(dialog, onClose);
      return (
        <dialog ref={dialog} aria-label="renomear">
          <input aria-label="nome" autoFocus />
          <button type="button" onClick={onClose}>
            cancelar
          </button>
        </dialog>
      );
    }
    render(<Opening popup={(close) => <Typed onClose={close} />} />);
    const opener = openFromButton();
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "nome" }));
    fireEvent.click(screen.getByRole("button", { name: "cancelar" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it("gives the focus to fallbackFocus when the opener went with it", () => {
    installModalDialogs();
    function Row() {
      const [open, setOpen] = useState(true);
      return (
        <>
          <div role="list" tabIndex={-1} />
          {open ? <Confirm onDone={() => setOpen(false)} /> : null}
        </>
      );
    }
    function Confirm({ onDone }: { onDone: () => void }) {
      const dialog = useRef<HTMLDialogElement>(null);
      useModalDialog(dialog, onDone, undefined, () => screen.getByRole("list"));
      return (
        <dialog ref={dialog} aria-label="apagar">
          <button type="button" onClick={onDone}>
            Apagar
          </button>
        </dialog>
      );
    }
    (document.activeElement as HTMLElement | null)?.blur();
    render(<Row />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar" }));
    expect(document.activeElement).toBe(screen.getByRole("list"));
  });
});
