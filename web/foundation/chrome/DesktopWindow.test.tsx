import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge, type FakeCommand } from "../testing/fakeBridge";
import { ToastViewport } from "../ui/ToastViewport";
import { currentToasts, dismissToast } from "../ui/toasts";
import { DesktopWindow } from "./DesktopWindow";
import { SidebarSlot } from "./SidebarSlot";
import { PortalsEnabledContext } from "./slots";
import { ToolbarSlot } from "./ToolbarSlot";

let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  for (const entry of currentToasts()) dismissToast(entry.id);
});

function inShell(commands: Record<string, FakeCommand> = {}): FakeBridge {
  bridge = installFakeBridge({
    "plugin:window|is_fullscreen": () => false,
    "plugin:window|minimize": () => null,
    "plugin:window|toggle_maximize": () => null,
    "plugin:window|close": () => null,
    "plugin:window|start_dragging": () => null,
    ...commands,
  });
  return bridge;
}

function windowCalls(): string[] {
  return (bridge?.calls ?? []).map((call) => call.cmd).filter((cmd) => cmd !== "plugin:window|is_fullscreen");
}

function chrome(): HTMLElement {
  return document.querySelector(".vn-window-chrome")!;
}

function renderWindow() {
  return render(
    <DesktopWindow acessorio={<button type="button">Atualizar</button>}>
      <ToolbarSlot>
        <div className="vn-page-toolbar">
          <span data-testid="title">Biblioteca</span>
          <a href="#x">ligação</a>
        </div>
      </ToolbarSlot>
      <p>conteúdo</p>
    </DesktopWindow>,
  );
}

describe("DesktopWindow", () => {
  it("draws the chrome bar, the slots, the accessory and three window buttons around the content", async () => {
    inShell();
    renderWindow();
    const root = document.querySelector(".vn-desktop-window")!;
    expect(root.className).toBe("vn-desktop-window is-windows");
    expect(Array.from(chrome().children).map((node) => node.className)).toEqual([
      "vn-window-sidebar-slot",
      "vn-window-toolbar-slot",
      "vn-window-acessorio",
      "vn-window-controls",
    ]);
    expect(document.querySelector(".vn-window-content")!.textContent).toContain("conteúdo");
    // The toolbar reaches its slot on the render after the first.
    expect(document.querySelector(".vn-window-toolbar-slot")!.contains(await screen.findByTestId("title"))).toBe(true);
  });

  it("drags on a press of an empty part, toggles maximise on a double click, and leaves controls alone", async () => {
    inShell();
    renderWindow();
    const title = await screen.findByTestId("title");
    fireEvent.mouseDown(title, { button: 0, detail: 1 });
    fireEvent.mouseDown(chrome(), { button: 0, detail: 2 });
    fireEvent.mouseDown(screen.getByText("ligação"), { button: 0, detail: 1 });
    fireEvent.mouseDown(screen.getByText("Atualizar"), { button: 0, detail: 2 });
    fireEvent.mouseDown(title, { button: 2, detail: 1 });
    await act(async () => undefined);
    expect(windowCalls()).toEqual(["plugin:window|start_dragging", "plugin:window|toggle_maximize"]);
  });

  it("prevents the default of a press it acts on only", async () => {
    inShell();
    renderWindow();
    const title = await screen.findByTestId("title");
    expect(fireEvent.mouseDown(title, { button: 0, detail: 1 })).toBe(false);
    expect(fireEvent.mouseDown(screen.getByText("ligação"), { button: 0, detail: 1 })).toBe(true);
  });

  it("sends the window buttons to the window service", async () => {
    inShell();
    renderWindow();
    fireEvent.click(screen.getByRole("button", { name: "Minimizar janela" }));
    fireEvent.click(screen.getByRole("button", { name: "Maximizar ou restaurar janela" }));
    fireEvent.click(screen.getByRole("button", { name: "Fechar janela" }));
    await act(async () => undefined);
    expect(windowCalls()).toEqual(["plugin:window|minimize", "plugin:window|toggle_maximize", "plugin:window|close"]);
  });

  it("tells of a window operation the shell refuses", async () => {
    inShell({
      "plugin:window|minimize": () => {
        throw "Command plugin:window|minimize not allowed by ACL";
      },
    });
    render(
      <>
        <DesktopWindow />
        <ToastViewport />
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Minimizar janela" }));
    expect(await screen.findByText("Não foi possível controlar a janela.")).toBeTruthy();
  });

  it("outside the shell draws the buttons but does nothing and asks nothing", () => {
    renderWindow();
    fireEvent.click(screen.getByRole("button", { name: "Fechar janela" }));
    fireEvent.mouseDown(chrome(), { button: 0, detail: 2 });
    expect(currentToasts()).toEqual([]);
    expect(document.querySelector(".vn-desktop-window")!.className).toBe("vn-desktop-window is-windows");
  });

  it("on a Mac draws no window buttons", () => {
    const platform = vi.spyOn(navigator, "platform", "get").mockReturnValue("MacIntel");
    render(<DesktopWindow />);
    expect(document.querySelector(".vn-desktop-window")!.classList.contains("is-mac")).toBe(true);
    expect(document.querySelector(".vn-window-controls")).toBeNull();
    platform.mockRestore();
  });

  it("follows full screen through the resized event", async () => {
    let fullscreen = false;
    const shell = inShell({ "plugin:window|is_fullscreen": () => fullscreen });
    render(<DesktopWindow />);
    await act(async () => undefined);
    const root = document.querySelector(".vn-desktop-window")!;
    expect(root.classList.contains("is-fullscreen")).toBe(false);
    fullscreen = true;
    await act(async () => shell.emit("window://resized", { width: 1920, height: 1080 }));
    expect(root.classList.contains("is-fullscreen")).toBe(true);
  });

  it("ends a resize subscription that is established only after the unmount", async () => {
    const shell = inShell();
    let subscribe!: () => void;
    const stopped = vi.fn();
    const native = (window as unknown as { __VADIVARI_NATIVE__: Record<string, unknown> }).__VADIVARI_NATIVE__;
    (window as unknown as { __VADIVARI_NATIVE__: unknown }).__VADIVARI_NATIVE__ = {
      ...native,
      listen: () => new Promise((resolve) => (subscribe = () => resolve(stopped))),
    };
    const { unmount } = render(<DesktopWindow />);
    unmount();
    await act(async () => subscribe());
    expect(stopped).toHaveBeenCalledTimes(1);
    shell.uninstall();
  });
});

describe("window slots", () => {
  it("render in place without a window above", () => {
    render(
      <ToolbarSlot>
        <span>barra</span>
      </ToolbarSlot>,
    );
    expect(screen.getByText("barra")).toBeTruthy();
  });

  it("render nothing while portals are disabled, in the window or not", async () => {
    render(
      <>
        <PortalsEnabledContext.Provider value={false}>
          <ToolbarSlot>
            <span>oculta</span>
          </ToolbarSlot>
        </PortalsEnabledContext.Provider>
        <DesktopWindow>
          <PortalsEnabledContext.Provider value={false}>
            <SidebarSlot>
              <span>oculta também</span>
            </SidebarSlot>
          </PortalsEnabledContext.Provider>
          <SidebarSlot>
            <span>visível</span>
          </SidebarSlot>
        </DesktopWindow>
      </>,
    );
    const shown = await screen.findByText("visível");
    expect(document.querySelector(".vn-window-sidebar-slot")!.contains(shown)).toBe(true);
    expect(screen.queryByText("oculta")).toBeNull();
    expect(screen.queryByText("oculta também")).toBeNull();
  });
});
