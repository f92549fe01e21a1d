import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DesktopWindow } from "../chrome/DesktopWindow";
import type { Shell } from "./shell";
import { AppFrame } from "./AppFrame";
import { AppRail } from "./AppRail";

afterEach(() => window.localStorage.clear());

function shellAt(activePath: string): Shell {
  return { activePath, user: { name: "Ana Silva", email: "ana@exemplo.pt" }, onNavigate: vi.fn(), onSignOut: vi.fn() };
}

describe("AppRail", () => {
  it("collapses and stores it, and a new mount starts collapsed", () => {
    const first = render(<AppRail shell={shellAt("/library")} />);
    const rail = () => screen.getByRole("complementary", { name: "Navegação da aplicação" });
    expect(rail().className).toBe("vn-app-rail");
    fireEvent.click(screen.getByRole("button", { name: "Ocultar menu lateral" }));
    expect(rail().className).toBe("vn-app-rail is-collapsed");
    expect(window.localStorage.getItem("vn-sidebar-collapsed")).toBe("1");
    expect(screen.getByRole("button", { name: "Mostrar menu lateral" }).getAttribute("aria-expanded")).toBe("false");
    first.unmount();
    render(<AppRail shell={shellAt("/library")} />);
    expect(rail().className).toBe("vn-app-rail is-collapsed");
    fireEvent.click(screen.getByRole("button", { name: "Mostrar menu lateral" }));
    expect(window.localStorage.getItem("vn-sidebar-collapsed")).toBe("0");
  });

  it.each(["true", "0", "yes"])("reads a stored %s as expanded", (stored) => {
    window.localStorage.setItem("vn-sidebar-collapsed", stored);
    render(<AppRail shell={shellAt("/library")} />);
    expect(screen.getByRole("complementary").className).toBe("vn-app-rail");
  });

  it.each([
    ["/library", "chat", true],
    ["/profile", "chat", false],
    ["/code", "code", false],
  ])("on %s marks %s in the switch (Biblioteca current: %s)", (path, workspace, library) => {
    render(<AppRail shell={shellAt(path)} />);
    const current = screen
      .getAllByRole("button", { current: "page" })
      .map((button) => button.getAttribute("aria-label") ?? button.textContent);
    expect(current).toEqual(
      library ? [workspace === "code" ? "Code" : "Chat", "Biblioteca"] : [workspace === "code" ? "Code" : "Chat"],
    );
  });

  it("navigates from its links and switch, and its menu opens the settings through navigation", () => {
    const shell = shellAt("/library");
    render(<AppRail shell={shell} />);
    fireEvent.click(screen.getByRole("button", { name: "Conversas" }));
    fireEvent.click(screen.getByRole("button", { name: "Biblioteca" }));
    fireEvent.click(screen.getByRole("button", { name: "Code" }));
    const trigger = screen.getByRole("button", { name: "Abrir menu da conta de Ana Silva" });
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole("menuitem", { name: "Definições" }));
    fireEvent.click(trigger);
    fireEvent.click(screen.getByRole("menuitem", { name: "Utilização" }));
    fireEvent.click(trigger);
    expect(screen.queryByRole("menuitem", { name: "API de programador" })).toBeNull();
    expect(vi.mocked(shell.onNavigate).mock.calls).toEqual([
      ["/chat"],
      ["/library"],
      ["/code"],
      ["/settings"],
      ["/settings#usage"],
    ]);
  });
});

describe("AppFrame", () => {
  it("puts its toolbar into the title bar and the title and subtitle into the page hero", async () => {
    render(
      <DesktopWindow>
        <AppFrame shell={shellAt("/profile")} title="Perfil" subtitle="A tua atividade">
          <p>corpo</p>
        </AppFrame>
      </DesktopWindow>,
    );
    const toolbar = await screen.findByText("O teu espaço VadiVari");
    expect(toolbar.closest(".vn-window-toolbar-slot")).not.toBeNull();
    expect(toolbar.parentElement!.textContent).toBe("PerfilO teu espaço VadiVari");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Perfil");
    expect(document.querySelector(".vn-page-hero p")!.textContent).toBe("A tua atividade");
    expect(document.querySelector(".vn-page-body")!.textContent).toBe("corpo");
    // The sidebar toolbar of the rail stands in the title bar too.
    expect(
      screen.getByRole("navigation", { name: "Espaço de trabalho" }).closest(".vn-window-sidebar-slot"),
    ).not.toBeNull();
  });
});
