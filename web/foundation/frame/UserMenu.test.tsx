import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { UserMenu, type UserMenuProps } from "./UserMenu";

function renderMenu(props: Partial<UserMenuProps> = {}) {
  const handlers = { onNavigate: vi.fn(), onSignOut: vi.fn(), onOpenSettings: vi.fn() };
  const view = render(
    <>
      <UserMenu user={{ name: "Ana Silva", email: "ana@exemplo.pt" }} {...handlers} {...props} />
      <button type="button">fora</button>
    </>,
  );
  const trigger = screen.getByRole("button", { name: "Abrir menu da conta de Ana Silva" });
  return { ...view, ...handlers, trigger };
}

const labels = () => screen.getAllByRole("menuitem").map((item) => item.textContent);

describe("UserMenu", () => {
  it("opens on a click with the account first and focuses it; the trigger points at the menu", () => {
    const { trigger } = renderMenu();
    expect(trigger.getAttribute("aria-expanded")).toBe("false");
    fireEvent.click(trigger);
    const menu = screen.getByRole("menu", { name: "Conta e preferências" });
    expect(trigger.getAttribute("aria-expanded")).toBe("true");
    expect(trigger.getAttribute("aria-controls")).toBe(menu.id);
    expect(labels()).toEqual([
      "ASAna Silvaana@exemplo.pt",
      "Utilização",
      "Personalização",
      "Definições",
      "API de programador",
      "Ajuda",
      "Terminar sessão",
    ]);
    expect(document.activeElement).toBe(screen.getAllByRole("menuitem")[0]);
  });

  it("moves through the items with the arrows, wrapping, and with Home and End", () => {
    const { trigger } = renderMenu({ showDeveloper: false });
    fireEvent.keyDown(trigger, { key: "ArrowDown" });
    const items = screen.getAllByRole("menuitem");
    const focused = () => items.indexOf(document.activeElement as HTMLElement);
    expect(focused()).toBe(0);
    const key = (name: string) => fireEvent.keyDown(document.activeElement!, { key: name });
    expect(key("ArrowUp")).toBe(false);
    expect(document.activeElement!.textContent).toBe("Terminar sessão");
    key("ArrowDown");
    expect(focused()).toBe(0);
    key("ArrowDown");
    key("ArrowDown");
    expect(focused()).toBe(2);
    key("End");
    expect(focused()).toBe(items.length - 1);
    key("Home");
    expect(focused()).toBe(0);
  });

  it("Escape closes it and gives the focus back to the trigger; Tab closes it too", () => {
    const { trigger } = renderMenu();
    fireEvent.keyDown(trigger, { key: "ArrowUp" });
    expect(fireEvent.keyDown(document.activeElement!, { key: "Escape" })).toBe(false);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger);
    fireEvent.click(trigger);
    expect(fireEvent.keyDown(document.activeElement!, { key: "Tab" })).toBe(true);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("an outside click closes it and leaves the focus where it is", () => {
    const { trigger } = renderMenu();
    fireEvent.click(trigger);
    fireEvent.mouseDown(screen.getByRole("button", { name: "fora" }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).not.toBe(trigger);
  });

  it("settings entries open the settings on their section, and the rest navigate or sign out", () => {
    const { trigger, onOpenSettings, onNavigate, onSignOut } = renderMenu();
    const choose = (name: string | RegExp) => {
      fireEvent.click(trigger);
      fireEvent.click(screen.getByRole("menuitem", { name }));
    };
    choose(/Ana Silva/);
    choose("Utilização");
    choose("Personalização");
    choose("Definições");
    expect(onOpenSettings.mock.calls).toEqual([["account"], ["usage"], ["personalization"], [undefined]]);
    choose("API de programador");
    choose("Ajuda");
    expect(onNavigate.mock.calls).toEqual([["/developers"], ["/help"]]);
    choose("Terminar sessão");
    expect(onSignOut).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it("without onOpenSettings, settings entries navigate to their fallback paths", () => {
    const onNavigate = vi.fn();
    render(<UserMenu user={{ name: null, email: "ana@exemplo.pt" }} onNavigate={onNavigate} onSignOut={vi.fn()} />);
    const trigger = screen.getByRole("button", { name: "Abrir menu da conta de ana@exemplo.pt" });
    for (const name of [/ana@exemplo.pt/, "Utilização", "Personalização", "Definições"]) {
      fireEvent.click(trigger);
      fireEvent.click(screen.getByRole("menuitem", { name }));
    }
    expect(onNavigate.mock.calls).toEqual([
      ["/settings#conta"],
      ["/usage"],
      ["/settings#personalizacao"],
      ["/settings"],
    ]);
  });

  it("a user without a name shows the e-mail once", () => {
    render(<UserMenu user={{ name: null, email: "ana@exemplo.pt" }} onNavigate={vi.fn()} onSignOut={vi.fn()} />);
    fireEvent.click(screen.getByRole("button", { name: /ana@exemplo.pt/ }));
    expect(document.querySelector(".vn-usermenu-sub")).toBeNull();
    expect(document.querySelector(".vn-usermenu-name")!.textContent).toBe("ana@exemplo.pt");
  });
});
