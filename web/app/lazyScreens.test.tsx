import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CodeWorkspacesProps } from "../code/workspaces/CodeWorkspaces";
import type { SettingsDialogProps } from "../settings/SettingsDialog";
import { installFakeBridge, recordingFetch, type FakeBridge } from "../foundation/testing";

// Each screen's script arrives when its gate opens; `imports` counts the loads of it, `mounts` its mounts. Every
// case starts with closed gates and a fresh module registry, so none depends on what another loaded.
function gate() {
  let open!: () => void;
  const opened = new Promise<void>((resolve) => (open = resolve));
  return { opened, open, imports: 0, mounts: 0 };
}

function freshWorld() {
  return {
    settings: gate(),
    library: gate(),
    code: gate(),
    settingsProps: null as SettingsDialogProps | null,
    navigate: null as ((path: string) => void) | null,
    signOut: null as (() => void) | null,
  };
}

let world = freshWorld();

// Registered again for every case, so that each module registry has its own instances of them.
function mockScreens() {
  vi.doMock("../chat/ChatScreen", async () => {
    const { usePlatform } = await import("../foundation");
    return {
      ChatScreen: (props: { onSignOut: () => void }) => {
        world.navigate = usePlatform().navigate;
        world.signOut = props.onSignOut;
        return <div data-testid="chat" />;
      },
    };
  });
  vi.doMock("../settings/SettingsDialog", async () => {
    world.settings.imports += 1;
    await world.settings.opened;
    const { useEffect } = await import("react");
    return {
      SettingsDialog: (props: SettingsDialogProps) => {
        world.settingsProps = props;
        useEffect(() => {
          world.settings.mounts += 1;
        }, []);
        return <div data-testid="settings" data-open={String(props.open)} data-section={props.section} />;
      },
    };
  });
  vi.doMock("../settings/LibraryPage", async () => {
    world.library.imports += 1;
    await world.library.opened;
    return { LibraryPage: () => <div data-testid="library" /> };
  });
  vi.doMock("../code/workspaces/CodeWorkspaces", async () => {
    world.code.imports += 1;
    await world.code.opened;
    return { CodeWorkspaces: (props: CodeWorkspacesProps) => <div data-testid="code" data-email={props.user.email} /> };
  });
  vi.doMock("../session/LoginScreen", () => ({ LoginScreen: () => <div data-testid="login" /> }));
  vi.doMock("../taskbrowser/TaskBrowserProvider", () => ({
    TaskBrowserProvider: ({ children }: { children?: ReactNode }) => <>{children}</>,
  }));
  vi.doMock("../taskbrowser/TaskBrowserApprovalCard", () => ({ TaskBrowserApprovalCard: () => null }));
}

let bridge: FakeBridge | undefined;
let App: typeof import("./App").App;

beforeEach(async () => {
  vi.resetModules();
  world = freshWorld();
  mockScreens();
  ({ App } = await import("./App"));
});

afterEach(() => {
  bridge?.uninstall();
  vi.unstubAllGlobals();
});

async function settle() {
  for (let i = 0; i < 8; i += 1) await act(async () => undefined);
}

async function signedIn() {
  const net = recordingFetch((request) =>
    request.url.endsWith("/api/me")
      ? Response.json({ user: { name: "Ana", email: "ana@exemplo.pt" } })
      : request.url.includes("/api/models")
        ? Response.json({ models: [] })
        : Response.json({ conversations: [] }),
  );
  vi.stubGlobal("fetch", net.fetch);
  bridge = installFakeBridge({ token_get: () => "token_A", token_clear: () => null });
  render(<App />);
  await settle();
  expect(screen.getByTestId("chat")).toBeTruthy();
}

describe("screens loaded on demand", () => {
  it("asks for the workspace at sign-in, and a sign-out while it loads mounts nothing and fails nothing", async () => {
    const errors = vi.spyOn(console, "error");
    await signedIn();
    expect(world.code.imports).toBe(1);
    expect(screen.queryByTestId("code")).toBeNull();
    act(() => world.signOut!());
    await act(async () => world.code.open());
    await settle();
    expect(screen.getByTestId("login")).toBeTruthy();
    expect(screen.queryByTestId("code")).toBeNull();
    expect(errors).not.toHaveBeenCalled();

    // Signed in again: the workspace that loaded meanwhile is there at once.
    cleanup();
    await signedIn();
    expect(screen.getByTestId("code").dataset.email).toBe("ana@exemplo.pt");
    expect(world.code.imports).toBe(1);
  });

  it("loads the settings once for ten quick shortcut presses, mounts one dialog and keeps it across openings", async () => {
    await signedIn();
    await act(async () => world.code.open());
    await settle();
    // Nothing of the settings was asked for at sign-in.
    expect(screen.getByTestId("code").dataset.email).toBe("ana@exemplo.pt");
    expect(world.settings.imports).toBe(0);

    for (let i = 0; i < 10; i += 1) fireEvent.keyDown(window, { key: ",", ctrlKey: true });
    await settle();
    expect(screen.queryByTestId("settings")).toBeNull();
    await act(async () => world.settings.open());
    await settle();
    expect(world.settings.imports).toBe(1);
    expect(world.settings.mounts).toBe(1);
    expect(screen.getByTestId("settings").dataset).toMatchObject({ open: "true", section: "general" });

    act(() => world.settingsProps!.onClose());
    expect(screen.getByTestId("settings").dataset.open).toBe("false");
    act(() => world.navigate!("/settings#conta"));
    expect(screen.getByTestId("settings").dataset).toMatchObject({ open: "true", section: "account" });
    expect(world.settings.mounts).toBe(1);
  });

  it("shows nothing of a page left while its script loads, and the page at once when it comes back", async () => {
    await signedIn();
    act(() => world.navigate!("/library"));
    act(() => world.navigate!("/chat"));
    await act(async () => world.library.open());
    await settle();
    expect(screen.queryByTestId("library")).toBeNull();
    expect(screen.getByTestId("chat")).toBeTruthy();

    act(() => world.navigate!("/library"));
    expect(screen.getByTestId("library")).toBeTruthy();
    expect(world.library.imports).toBe(1);
  });
});
