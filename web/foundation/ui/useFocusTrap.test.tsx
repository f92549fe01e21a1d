import { fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { Opening, openFromButton } from "../testing";
import { focusableElements } from "./focusableElements";
import { useClickOutside } from "./useClickOutside";
import { useFocusTrap } from "./useFocusTrap";

function Trap({ children, aoEscape }: { children?: React.ReactNode; aoEscape?: () => void }) {
  const [on, setOn] = useState(true);
  const ref = useRef<HTMLDivElement>(null);
  useFocusTrap(ref, { ativo: on, aoEscape });
  return (
    <>
      <button type="button" onClick={() => setOn(false)}>
        fora
      </button>
      <div ref={ref} data-testid="trap">
        {children}
        {on ? (
          <button type="button" onClick={() => setOn(false)}>
            parar
          </button>
        ) : null}
      </div>
    </>
  );
}

describe("focusableElements", () => {
  it("lists focusable elements in order, without disabled, hidden, inert or aria-hidden ones", () => {
    const { container } = render(
      <div>
        <a href="#x">a</a>
        <a>sem href</a>
        <button disabled>d</button>
        <input type="hidden" />
        <input aria-label="i" />
        <div tabIndex={-1}>menos</div>
        <div tabIndex={0}>zero</div>
        <button aria-hidden="true">oculto</button>
        <textarea aria-label="t" />
      </div>,
    );
    expect(
      focusableElements(container).map((element) => element.textContent || element.getAttribute("aria-label")),
    ).toEqual(["a", "i", "zero", "t"]);
  });
});

describe("useFocusTrap", () => {
  it("focuses the first element, cycles Tab both ways and lets go on stop", () => {
    render(
      <Trap>
        <input aria-label="primeiro" />
      </Trap>,
    );
    const outside = screen.getByRole("button", { name: "fora" });
    const first = screen.getByRole("textbox", { name: "primeiro" });
    const last = screen.getByRole("button", { name: "parar" });
    expect(document.activeElement).toBe(first);
    last.focus();
    fireEvent.keyDown(last, { key: "Tab" });
    expect(document.activeElement).toBe(first);
    fireEvent.keyDown(first, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(last);
    outside.focus();
    fireEvent.keyDown(outside, { key: "Tab" });
    expect(document.activeElement).toBe(first);
    fireEvent.click(last);
    const tab = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
    outside.focus();
    outside.dispatchEvent(tab);
    expect(tab.defaultPrevented).toBe(false);
  });

  it("gives the focus back to the element that had it before", () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const { unmount } = render(<Trap />);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "parar" }));
    unmount();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it("gives the focus back to the opener even when a field inside took it as it mounted", () => {
    function Field({ onDone }: { onDone: () => void }) {
      const ref = useRef<HTMLDivElement>(null);
      useFocusTrap(ref);
      return (
        <div ref={ref}>
          <input aria-label="chave" autoFocus />
          <button type="button" onClick={onDone}>
            cancelar
          </button>
        </div>
      );
    }
    render(<Opening popup={(close) => <Field onDone={close} />} />);
    const opener = openFromButton();
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "chave" }));
    fireEvent.click(screen.getByRole("button", { name: "cancelar" }));
    expect(document.activeElement).toBe(opener);
  });

  it("gives the focus to fallbackFocus when nothing had it before, never leaving it on the body", () => {
    function Lone() {
      const [on, setOn] = useState(true);
      const ref = useRef<HTMLDivElement>(null);
      useFocusTrap(ref, { ativo: on, fallbackFocus: () => screen.getByRole("button", { name: "cartão" }) });
      return (
        <>
          <button type="button">cartão</button>
          <div ref={ref}>
            <button type="button" onClick={() => setOn(false)}>
              fechar
            </button>
          </div>
        </>
      );
    }
    (document.activeElement as HTMLElement | null)?.blur();
    render(<Lone />);
    fireEvent.click(screen.getByRole("button", { name: "fechar" }));
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "cartão" }));
  });

  it("leaves alone a focus that moved out of it before it ended", () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    render(<Trap />);
    const outside = screen.getByRole("button", { name: "fora" });
    outside.focus();
    fireEvent.click(outside);
    expect(document.activeElement).toBe(outside);
    opener.remove();
  });

  it("focuses the container itself and swallows Tab when nothing inside is focusable", () => {
    function Empty() {
      const ref = useRef<HTMLDivElement>(null);
      useFocusTrap(ref);
      return <div ref={ref} data-testid="vazio" />;
    }
    render(<Empty />);
    const box = screen.getByTestId("vazio");
    expect(document.activeElement).toBe(box);
    expect(box.getAttribute("tabindex")).toBe("-1");
    const tab = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
    box.dispatchEvent(tab);
    expect(tab.defaultPrevented).toBe(true);
  });

  it("calls the latest aoEscape and stops the event, without preventing the default", () => {
    const first = vi.fn();
    const second = vi.fn();
    const outer = vi.fn();
    document.addEventListener("keydown", outer);
    const { rerender } = render(<Trap aoEscape={first} />);
    rerender(<Trap aoEscape={second} />);
    const escape = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    document.activeElement!.dispatchEvent(escape);
    document.removeEventListener("keydown", outer);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
    expect(escape.defaultPrevented).toBe(false);
  });
});

describe("useClickOutside", () => {
  function Popup({ onClose, active = true }: { onClose: () => void; active?: boolean }) {
    const ref = useRef<HTMLDivElement>(null);
    useClickOutside(active, onClose, ref, ".ignorar");
    return (
      <>
        <div ref={ref}>
          <button type="button">dentro</button>
        </div>
        <div className="ignorar">
          <button type="button">ignorado</button>
        </div>
        <button type="button">fora</button>
      </>
    );
  }

  it.each<[string, (root: HTMLElement) => void, number]>([
    ["a press inside", () => fireEvent.mouseDown(screen.getByRole("button", { name: "dentro" })), 0],
    ["a press in an ignored element", () => fireEvent.mouseDown(screen.getByRole("button", { name: "ignorado" })), 0],
    ["a press outside", () => fireEvent.mouseDown(screen.getByRole("button", { name: "fora" })), 1],
    ["Escape anywhere", () => fireEvent.keyDown(document.body, { key: "Escape" }), 1],
    ["another key", () => fireEvent.keyDown(document.body, { key: "Enter" }), 0],
  ])("%s", (_name, act, calls) => {
    const onClose = vi.fn();
    render(<Popup onClose={onClose} />);
    act(document.body);
    expect(onClose).toHaveBeenCalledTimes(calls);
  });

  it("does nothing while inactive", () => {
    const onClose = vi.fn();
    render(<Popup onClose={onClose} active={false} />);
    fireEvent.mouseDown(screen.getByRole("button", { name: "fora" }));
    expect(onClose).not.toHaveBeenCalled();
  });
});
