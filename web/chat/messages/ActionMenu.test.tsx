import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { MenuItem } from "../../foundation";
import { ActionMenu } from "./ActionMenu";

function renderMenu() {
  const chosen = vi.fn();
  render(
    <>
      <ActionMenu
        className="vn-resp-export"
        icon="vn-i-export"
        label="Exportar como documento"
        title="Exportar documento"
        menuLabel="Formatos"
        items={(choose) =>
          ["PDF", "Word"].map((name) => (
            <MenuItem
              key={name}
              onClick={() =>
                choose(() => {
                  chosen(name);
                })
              }
            >
              {name}
            </MenuItem>
          ))
        }
      />
      <button type="button">fora</button>
    </>,
  );
  return chosen;
}

const trigger = () => screen.getByRole("button", { name: "Exportar como documento" });
const menu = () => screen.queryByRole("menu", { name: "Formatos" });

describe("ActionMenu", () => {
  it("mounts its menu only while open, wired to the button that stays", () => {
    renderMenu();
    expect(menu()).toBeNull();
    expect(trigger().getAttribute("aria-haspopup")).toBe("menu");
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
    expect(trigger().hasAttribute("aria-controls")).toBe(false);
    fireEvent.click(trigger());
    expect(trigger().getAttribute("aria-expanded")).toBe("true");
    expect(trigger().getAttribute("aria-controls")).toBe(menu()?.id);
    expect(document.activeElement?.textContent).toBe("PDF");
    fireEvent.click(trigger());
    expect(menu()).toBeNull();
    expect(trigger().getAttribute("aria-expanded")).toBe("false");
  });

  it.each<[string, () => void, "trigger" | "elsewhere"]>([
    ["Escape in the menu", () => fireEvent.keyDown(document.activeElement!, { key: "Escape" }), "trigger"],
    ["Tab in the menu", () => fireEvent.keyDown(document.activeElement!, { key: "Tab" }), "trigger"],
    ["a press outside", () => fireEvent.mouseDown(screen.getByRole("button", { name: "fora" })), "elsewhere"],
  ])("opened from the keyboard, closes on %s", (_, close, focus) => {
    renderMenu();
    trigger().focus();
    fireEvent.keyDown(trigger(), { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("PDF");
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("Word");
    close();
    expect(menu()).toBeNull();
    if (focus === "trigger") expect(document.activeElement).toBe(trigger());
    else expect(document.activeElement).not.toBe(trigger());
  });

  it("closes when an item is chosen, the focus back on the button, then runs it", () => {
    const chosen = renderMenu();
    fireEvent.click(trigger());
    fireEvent.click(screen.getByRole("menuitem", { name: "Word" }));
    expect(chosen).toHaveBeenCalledWith("Word");
    expect(menu()).toBeNull();
    expect(document.activeElement).toBe(trigger());
    fireEvent.click(trigger());
    expect(menu()).not.toBeNull();
  });
});
