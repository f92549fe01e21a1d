import { act, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { useInlineConfirm } from "./useInlineConfirm";

// Each row asks for its own confirmation, shown in place of its "Apagar"; a typed word confirms the last one.
function Rows({ typed = false }: { typed?: boolean }) {
  const section = useRef<HTMLElement>(null);
  const confirm = useInlineConfirm<string>({ fallbackFocus: () => section.current });
  const rows = ["a", "b"];
  return (
    <section ref={section} tabIndex={-1} aria-label="sessões">
      {rows.map((row) =>
        confirm.asking === row ? (
          <div key={row} {...confirm.confirmProps} aria-label={`confirmar ${row}`} role="group">
            {typed ? <input aria-label="palavra" /> : null}
            <button type="button" onClick={() => confirm.dismiss()}>
              Cancelar
            </button>
            <button type="button">Apagar tudo</button>
          </div>
        ) : (
          <button key={row} ref={confirm.askerRef(row)} type="button" onClick={() => confirm.ask(row)}>
            Apagar {row}
          </button>
        ),
      )}
    </section>
  );
}

const microtask = () => act(() => Promise.resolve());

describe("useInlineConfirm", () => {
  it("moves the focus into the confirmation as it shows, not onto the control that deletes", () => {
    render(<Rows />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar a" }));
    expect(document.activeElement).toBe(screen.getByRole("group", { name: "confirmar a" }));
  });

  it("moves the focus to its field when it has one", () => {
    render(<Rows typed />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar b" }));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "palavra" }));
  });

  it("Escape in it hides it with the focus back on the control that asked, and goes no further", async () => {
    const outer = vi.fn();
    document.addEventListener("keydown", outer);
    render(<Rows />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar b" }));
    const notHandled = fireEvent.keyDown(screen.getByRole("button", { name: "Cancelar" }), { key: "Escape" });
    document.removeEventListener("keydown", outer);
    await microtask();
    expect(notHandled).toBe(false);
    expect(outer).not.toHaveBeenCalled();
    expect(screen.queryByRole("group")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Apagar b" }));
  });

  it("its cancel gives the focus back to the control that asked", async () => {
    render(<Rows />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar a" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    await microtask();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Apagar a" }));
  });

  it("when the asking control does not come back, gives the focus to the fallback", async () => {
    // Confirming deletes the last memory: the section shows no "Apagar…" any more.
    function Gone() {
      const section = useRef<HTMLElement>(null);
      const [left, setLeft] = useState(1);
      const confirm = useInlineConfirm({ fallbackFocus: () => section.current });
      return (
        <section ref={section} tabIndex={-1} aria-label="memórias">
          {confirm.asking ? (
            <div {...confirm.confirmProps} role="group" aria-label="confirmar">
              <button
                type="button"
                onClick={() => {
                  setLeft(0);
                  confirm.dismiss();
                }}
              >
                Apagar tudo
              </button>
            </div>
          ) : left > 0 ? (
            <button ref={confirm.askerRef(true)} type="button" onClick={() => confirm.ask(true)}>
              Apagar…
            </button>
          ) : null}
        </section>
      );
    }
    render(<Gone />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar…" }));
    fireEvent.click(screen.getByRole("button", { name: "Apagar tudo" }));
    await microtask();
    expect(document.activeElement).toBe(screen.getByRole("region", { name: "memórias" }));
  });

  it("dismissing another key's confirmation leaves the one shown alone", () => {
    function Keyed() {
      const confirm = useInlineConfirm<string>();
      return (
        <>
          <button type="button" onClick={() => confirm.ask("a")}>
            pedir
          </button>
          <button type="button" onClick={() => confirm.dismiss("b")}>
            outro
          </button>
          {confirm.asking !== null ? <div {...confirm.confirmProps} role="group" aria-label="confirmar" /> : null}
        </>
      );
    }
    render(<Keyed />);
    fireEvent.click(screen.getByRole("button", { name: "pedir" }));
    fireEvent.click(screen.getByRole("button", { name: "outro" }));
    expect(screen.getByRole("group", { name: "confirmar" })).toBeTruthy();
  });
});
