import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { pressOutsideOntoNothing } from "../testing";
import { MenuItem } from "./MenuItem";
import { menuKeyAction, type MenuKeyAction } from "./menuKeys";
import { useMenu } from "./useMenu";

describe("menuKeyAction", () => {
  const focus = (index: number): MenuKeyAction => ({ kind: "focus", index });
  it.each<[string, number, number, MenuKeyAction]>([
    ["ArrowDown", -1, 3, focus(0)],
    ["ArrowDown", 0, 3, focus(1)],
    ["ArrowDown", 2, 3, focus(0)],
    ["ArrowUp", -1, 3, focus(2)],
    ["ArrowUp", 0, 3, focus(2)],
    ["ArrowUp", 2, 3, focus(1)],
    ["Home", 2, 3, focus(0)],
    ["End", 0, 3, focus(2)],
    ["ArrowDown", -1, 0, { kind: "none" }],
    ["End", -1, 0, { kind: "none" }],
    ["Escape", 1, 3, { kind: "close", toTrigger: true, preventDefault: true }],
    ["Escape", -1, 0, { kind: "close", toTrigger: true, preventDefault: true }],
    ["Tab", 1, 3, { kind: "close", toTrigger: true, preventDefault: false }],
    ["Enter", 1, 3, { kind: "none" }],
    ["a", 1, 3, { kind: "none" }],
  ])("%s from item %i of %i", (key, current, count, expected) => {
    expect(menuKeyAction(key, current, count)).toEqual(expected);
  });
});

function Fixture({ onClose, initiallyOpen }: { onClose?: () => void; initiallyOpen?: boolean }) {
  const menu = useMenu({ onClose, initiallyOpen, ignoreOutside: ".ignorar" });
  return (
    <>
      <button {...menu.triggerProps} type="button">
        Abrir
      </button>
      {menu.open ? (
        <div {...menu.menuProps} aria-label="Ações">
          <MenuItem onClick={menu.closeToTrigger}>Um</MenuItem>
          <MenuItem disabled>Desligado</MenuItem>
          <MenuItem role="menuitemradio" aria-checked={false}>
            Dois
          </MenuItem>
          <span>texto</span>
          <MenuItem role="menuitemcheckbox" aria-checked>
            Três
          </MenuItem>
        </div>
      ) : null}
      <button type="button">fora</button>
      <button type="button" className="ignorar">
        ignorado
      </button>
    </>
  );
}

// A menu of choices, one chosen, and a choice ("Arquivar") that takes the trigger's row away.
function Chooser({ onChoose }: { onChoose?: () => void }) {
  const [shown, setShown] = useState(true);
  const menu = useMenu({ fallbackFocus: () => screen.getByRole("list") });
  return (
    <>
      {shown ? (
        <button {...menu.triggerProps} type="button">
          Abrir
        </button>
      ) : null}
      {menu.open ? (
        <div {...menu.menuProps} aria-label="Ordem">
          <MenuItem role="menuitemradio" aria-checked={false} onClick={() => menu.choose(() => onChoose?.())}>
            Nome
          </MenuItem>
          <MenuItem role="menuitemradio" aria-checked>
            Data
          </MenuItem>
          <MenuItem onClick={() => menu.choose(() => setShown(false))}>Arquivar</MenuItem>
        </div>
      ) : null}
      <div role="list" tabIndex={-1} />
    </>
  );
}

const trigger = () => screen.getByRole("button", { name: "Abrir" });
const focusedText = () => document.activeElement?.textContent;
const press = (key: string) => fireEvent.keyDown(document.activeElement ?? document.body, { key });

describe("useMenu", () => {
  it("opens on its first item; the arrows, Home and End reach every enabled item of each kind, wrapping", () => {
    render(<Fixture />);
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
    expect(trigger().getAttribute("aria-haspopup")).toBe("menu");
    fireEvent.click(trigger());
    expect(trigger().getAttribute("aria-expanded")).toBe("true");
    expect(trigger().getAttribute("aria-controls")).toBe(screen.getByRole("menu").id);
    expect(focusedText()).toBe("Um");
    const seen = [1, 2, 3].map(() => {
      expect(press("ArrowDown")).toBe(false);
      return focusedText();
    });
    expect(seen).toEqual(["Dois", "Três", "Um"]);
    press("ArrowUp");
    expect(focusedText()).toBe("Três");
    press("Home");
    expect(focusedText()).toBe("Um");
    press("End");
    expect(focusedText()).toBe("Três");
  });

  it("opens from the trigger's arrows, and a second press on the trigger closes it", () => {
    render(<Fixture />);
    fireEvent.keyDown(trigger(), { key: "ArrowUp" });
    expect(focusedText()).toBe("Um");
    fireEvent.mouseDown(trigger());
    fireEvent.click(trigger());
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it.each<[string, () => void]>([
    ["Escape in the menu", () => expect(press("Escape")).toBe(false)],
    ["Escape on the document", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["Tab", () => expect(press("Tab")).toBe(true)],
    ["an item that closes it", () => fireEvent.click(screen.getByRole("menuitem", { name: "Um" }))],
  ])("%s closes it with the focus back on the trigger", (_name, act) => {
    const onClose = vi.fn();
    render(<Fixture onClose={onClose} />);
    fireEvent.click(trigger());
    act();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger());
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("Escape in the menu stops there: the document's own Escape handlers do not see it", () => {
    const outer = vi.fn();
    document.addEventListener("keydown", outer);
    render(<Fixture />);
    fireEvent.click(trigger());
    press("Escape");
    document.removeEventListener("keydown", outer);
    expect(outer).not.toHaveBeenCalled();
  });

  it("a press outside closes it where the focus is; presses inside or on an ignored element do not", () => {
    const onClose = vi.fn();
    render(<Fixture onClose={onClose} />);
    fireEvent.click(trigger());
    fireEvent.mouseDown(screen.getByRole("menuitemradio", { name: "Dois" }));
    fireEvent.mouseDown(screen.getByRole("button", { name: "ignorado" }));
    expect(screen.getByRole("menu")).toBeTruthy();
    const outside = screen.getByRole("button", { name: "fora" });
    outside.focus();
    fireEvent.mouseDown(outside);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(outside);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("a menu mounted open focuses its first item and reports its closing", () => {
    const onClose = vi.fn();
    render(<Fixture initiallyOpen onClose={onClose} />);
    expect(focusedText()).toBe("Um");
    fireEvent.mouseDown(document.body);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("opens on its chosen choice when it has one", () => {
    render(<Chooser />);
    fireEvent.click(trigger());
    expect(focusedText()).toBe("Data");
  });

  it("a choice closes it with the focus on the trigger before its action runs", () => {
    const seen: (string | null | undefined)[] = [];
    render(<Chooser onChoose={() => seen.push(document.activeElement?.textContent)} />);
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole("menuitemradio", { name: "Nome" }));
    expect(seen).toEqual(["Abrir"]);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });

  it("a choice that takes its trigger away gives the focus to the fallback once that has rendered", async () => {
    render(<Chooser />);
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole("menuitem", { name: "Arquivar" }));
    await act(() => Promise.resolve());
    expect(screen.queryByRole("button", { name: "Abrir" })).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("list"));
  });

  it("a press outside that leaves the focus on nothing gives it back to the trigger", () => {
    render(<Fixture />);
    fireEvent.click(trigger());
    pressOutsideOntoNothing();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger());
  });
});
