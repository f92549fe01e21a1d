import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../testing/fakeBridge";
import { applyTheme, readTheme, themeKey } from "./theme";
import { ThemeControl } from "./ThemeControl";

let bridge: FakeBridge | undefined;
afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
});

describe("readTheme", () => {
  it.each<[string | null, string]>([
    ["light", "light"],
    ["dark", "dark"],
    ["system", "system"],
    ["Dark", "system"],
    [null, "system"],
  ])("%j reads as %s", (stored, expected) => {
    if (stored !== null) localStorage.setItem(themeKey, stored);
    expect(readTheme()).toBe(expected);
  });
});

describe("applyTheme", () => {
  it("dark: stores it, sets the attribute and syncs the chrome after the shell set the theme", async () => {
    bridge = installFakeBridge({ "plugin:app|set_app_theme": () => null, sync_window_chrome: () => null });
    await applyTheme("dark");
    expect(localStorage.getItem(themeKey)).toBe("dark");
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    expect(bridge.calls).toEqual([
      { cmd: "plugin:app|set_app_theme", args: { theme: "dark" } },
      { cmd: "sync_window_chrome", args: {} },
    ]);
  });

  it("system: removes the attribute and the key and asks the shell for no theme", async () => {
    localStorage.setItem(themeKey, "light");
    document.documentElement.setAttribute("data-theme", "light");
    bridge = installFakeBridge({ "plugin:app|set_app_theme": () => null, sync_window_chrome: () => null });
    await applyTheme("system");
    expect(localStorage.getItem(themeKey)).toBeNull();
    expect(document.documentElement.hasAttribute("data-theme")).toBe(false);
    expect(bridge.calls[0]).toEqual({ cmd: "plugin:app|set_app_theme", args: { theme: null } });
  });

  it("does not sync the chrome when the shell refuses the theme", async () => {
    bridge = installFakeBridge({
      "plugin:app|set_app_theme": () => {
        throw "Command plugin:app|set_app_theme not allowed by ACL";
      },
      sync_window_chrome: () => null,
    });
    await expect(applyTheme("light")).resolves.toBeUndefined();
    expect(bridge.calls.map((call) => call.cmd)).toEqual(["plugin:app|set_app_theme"]);
  });

  it("outside the shell still applies the theme to the page", async () => {
    await expect(applyTheme("light")).resolves.toBeUndefined();
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
  });
});

describe("ThemeControl", () => {
  it("starts from the stored theme and applies a choice", async () => {
    localStorage.setItem(themeKey, "dark");
    bridge = installFakeBridge({ "plugin:app|set_app_theme": () => null, sync_window_chrome: () => null });
    render(<ThemeControl />);
    const group = screen.getByRole("radiogroup", { name: "Aparência da aplicação" });
    const radios = screen.getAllByRole("radio");
    expect(radios.map((radio) => radio.getAttribute("aria-label"))).toEqual(["Sistema", "Claro", "Escuro"]);
    expect(group.querySelector(".is-active")?.getAttribute("aria-label")).toBe("Escuro");
    fireEvent.click(screen.getByRole("radio", { name: "Claro" }));
    expect(screen.getByRole("radio", { name: "Claro" }).getAttribute("aria-checked")).toBe("true");
    expect(localStorage.getItem(themeKey)).toBe("light");
    await waitFor(() => expect(bridge!.calls.map((call) => call.cmd)).toContain("sync_window_chrome"));
  });
});
