import { act, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { CodeWorkspacesProps } from "../code/workspaces/CodeWorkspaces";
import type { SettingsDialogProps } from "../settings/SettingsDialog";
import { usePlatform } from "../foundation";
import { installFakeBridge, recordingFetch, type FakeBridge } from "../foundation/testing";
import { App } from "./App";

// Each screen's script arrives when its gate opens; `imports` counts the loads of it, `mounts` its mounts.
const world = vi.hoisted(() => {
  const gate = () => {
    let open!: () => void;
    const opened = new Promise<void>((resolve) => (open = resolve));
    return { opened, open, imports: 0, mounts: 0 };
  };
  return {
    settings: gate(),
    library: gate(),
    code: gate(),
    settingsProps: null as SettingsDialogProps | null,
    navigate: null as ((path: string) => void) | null,
    signOut: null as (() => void) | null,
  };
});

vi.mock("../chat/ChatScreen", () => ({
  ChatScreen: (props: { onSignOut: () => void }) => {
    world.navigate = usePlatform().navigate;
    world.signOut = props.onSignOut;
    return <div data-testid="chat" />;
  },
}));
vi.mock("../settings/SettingsDialog", async () => {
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
vi.mock("../settings/LibraryPage", async () => {
  world.library.imports += 1;
  await world.library.opened;
  return { LibraryPage: () => <div data-testid="library" /> };
});
vi.mock("../code/workspaces/CodeWorkspaces", async () => {
  world.code.imports += 1;
  await world.code.opened;
  return { CodeWorkspaces: (props: CodeWorkspacesProps) => <div data-testid="code" data-email={props.user.email} /> };
});
vi.mock("../session/LoginScreen", () => ({ LoginScreen: () => <div data-testid="login" /> }));
vi.mock("../taskbrowser/TaskBrowserProvider", () => ({
  TaskBrowserProvider: ({ children }: { children?: ReactNode }) => <>{children}</>,
}));
vi.mock("../taskbrowser/TaskBrowserApprovalCard", () => ({ TaskBrowserApprovalCard: () => null }));

let bridge: FakeBridge | undefined;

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

// One module registry for the whole file: the cases run in order, each screen loading for the first time in its case.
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
  });

  it("loads the settings once for ten quick shortcut presses, mounts one dialog and keeps it across openings", async () => {
    await signedIn();
    // Signed in again: the workspace is there at once, and nothing of the settings was asked for.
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
