import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { pressOutsideOntoNothing } from "../testing";
import { usePopover } from "./usePopover";

function Share({ empty = false }: { empty?: boolean }) {
  const [open, setOpen] = useState(false);
  const popover = usePopover({ open, onClose: () => setOpen(false) });
  return (
    <>
      <button {...popover.triggerProps} type="button" onClick={() => setOpen((now) => !now)}>
        Partilhar
      </button>
      {open ? (
        <div {...popover.popoverProps} aria-label="Partilha">
          {empty ? <p>Sem nada</p> : null}
          {empty ? null : (
            <>
              <button type="button">Criar link</button>
              <button type="button">Copiar</button>
            </>
          )}
        </div>
      ) : null}
      <button type="button">fora</button>
    </>
  );
}

const trigger = () => screen.getByRole("button", { name: "Partilhar" });
const popover = () => screen.queryByRole("dialog", { name: "Partilha" });

describe("usePopover", () => {
  it("says what it opens, and moves the focus to its first control as it opens", () => {
    render(<Share />);
    expect(trigger().getAttribute("aria-haspopup")).toBe("dialog");
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
    fireEvent.click(trigger());
    expect(trigger().getAttribute("aria-expanded")).toBe("true");
    expect(trigger().getAttribute("aria-controls")).toBe(popover()?.id);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Criar link" }));
  });

  it("with no control inside, moves the focus to the popover itself", () => {
    render(<Share empty />);
    fireEvent.click(trigger());
    expect(document.activeElement).toBe(popover());
  });

  it("Escape from any of its controls closes it with the focus on the trigger, and goes no further", () => {
    const outer = vi.fn();
    document.addEventListener("keydown", outer);
    render(<Share />);
    fireEvent.click(trigger());
    const second = screen.getByRole("button", { name: "Copiar" });
    second.focus();
    const notHandled = fireEvent.keyDown(second, { key: "Escape" });
    document.removeEventListener("keydown", outer);
    expect(notHandled).toBe(false);
    expect(outer).not.toHaveBeenCalled();
    expect(popover()).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("the focus leaving it for the page around closes it there", () => {
    render(<Share />);
    fireEvent.click(trigger());
    const outside = screen.getByRole("button", { name: "fora" });
    fireEvent.blur(screen.getByRole("button", { name: "Criar link" }), { relatedTarget: outside });
    expect(popover()).toBeNull();
  });

  it("a press outside that leaves the focus on nothing gives it back to the trigger", () => {
    render(<Share />);
    fireEvent.click(trigger());
    pressOutsideOntoNothing();
    expect(popover()).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("when the pressed control goes as its content changes, the focus moves to the first control shown", () => {
    function Link() {
      const [open, setOpen] = useState(false);
      const [url, setUrl] = useState<string | null>(null);
      const popover = usePopover({ open, onClose: () => setOpen(false), content: url });
      return (
        <>
          <button {...popover.triggerProps} type="button" onClick={() => setOpen(true)}>
            Partilhar
          </button>
          {open ? (
            <div {...popover.popoverProps} aria-label="Partilha">
              {url === null ? (
                <button type="button" onClick={() => setUrl("https://x")}>
                  Criar link
                </button>
              ) : (
                <button type="button">Copiar link</button>
              )}
            </div>
          ) : null}
        </>
      );
    }
    render(<Link />);
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole("button", { name: "Criar link" }));
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Copiar link" }));
  });
});
