import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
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
});
