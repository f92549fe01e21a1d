import { act, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { catchLostFocus, focusHomeAttribute, returnFocus, returnFocusAfterPress } from "./focusReturn";

const microtask = () => act(() => Promise.resolve());

afterEach(() => {
  vi.useRealTimers();
});

// An opener that the same update can take away, as a menu's "Arquivar" takes its own row away.
function Row({ onGone }: { onGone?: () => void }) {
  const [shown, setShown] = useState(true);
  return (
    <>
      {shown ? (
        <button
          type="button"
          onClick={() => {
            setShown(false);
            onGone?.();
          }}
        >
          Opções
        </button>
      ) : null}
      <div tabIndex={-1} aria-label="lista" role="list" />
      <textarea aria-label="mensagem" {...{ [focusHomeAttribute]: "" }} />
    </>
  );
}

describe("returnFocus", () => {
  it("gives the focus to the opener while it is in the page", () => {
    render(<Row />);
    const opener = screen.getByRole("button", { name: "Opções" });
    returnFocus(opener, () => screen.getByRole("list"));
    expect(document.activeElement).toBe(opener);
  });

  it("once an update that removed the opener has rendered, gives the focus to the fallback", async () => {
    render(<Row />);
    const opener = screen.getByRole("button", { name: "Opções" });
    opener.focus();
    act(() => {
      opener.click();
      returnFocus(opener, () => screen.getByRole("list"));
    });
    await microtask();
    expect(opener.isConnected).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole("list"));
  });

  it("with no opener and no fallback, gives the focus to the focus home, never leaving it on the body", () => {
    render(<Row />);
    returnFocus(null);
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "mensagem" }));
  });

  it("under a modal dialog, the home is inside it: nothing behind it takes the focus", () => {
    render(
      <>
        <Row />
        <dialog open aria-label="definições">
          <span>texto</span>
          <button type="button">Fechar</button>
        </dialog>
      </>,
    );
    returnFocus(null);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Fechar" }));
  });

  it("a hidden or disabled home is passed over for the next one", () => {
    render(
      <>
        <textarea aria-label="escondida" disabled {...{ [focusHomeAttribute]: "" }} />
        <Row />
      </>,
    );
    returnFocus(undefined, () => undefined);
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "mensagem" }));
  });
});

describe("catchLostFocus", () => {
  it("leaves a focus that went somewhere alone", async () => {
    render(<Row />);
    const opener = screen.getByRole("button", { name: "Opções" });
    opener.focus();
    catchLostFocus(() => [screen.getByRole("list")]);
    await microtask();
    expect(document.activeElement).toBe(opener);
  });

  it("gives a focus left on the body to its first target", async () => {
    render(<Row />);
    (document.activeElement as HTMLElement | null)?.blur();
    catchLostFocus(() => [null, screen.getByRole("list")]);
    await microtask();
    expect(document.activeElement).toBe(screen.getByRole("list"));
  });
});

describe("returnFocusAfterPress", () => {
  function Popup() {
    return (
      <>
        <button type="button">Abrir</button>
        <div role="menu" aria-label="menu">
          <button type="button">Item</button>
        </div>
        <button type="button">Outro</button>
      </>
    );
  }

  it("leaves the focus where the press put it", () => {
    vi.useFakeTimers();
    render(<Popup />);
    const other = screen.getByRole("button", { name: "Outro" });
    other.focus();
    returnFocusAfterPress(screen.getByRole("menu"), screen.getByRole("button", { name: "Abrir" }));
    vi.runAllTimers();
    expect(document.activeElement).toBe(other);
  });

  it.each<[string, () => void]>([
    ["on nothing", () => (document.activeElement as HTMLElement | null)?.blur()],
    ["inside the closing popup", () => screen.getByRole("button", { name: "Item" }).focus()],
  ])("gives a focus left %s back to the opener", (_name, where) => {
    vi.useFakeTimers();
    render(<Popup />);
    where();
    returnFocusAfterPress(screen.getByRole("menu"), screen.getByRole("button", { name: "Abrir" }));
    vi.runAllTimers();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Abrir" }));
  });
});
