import { act, cleanup, render, screen } from "@testing-library/react";
import { useContext, useEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PortalsEnabledContext } from "../../foundation";
import { installFakeBridge, recordingFetch, type FakeBridge, type RecordingFetch } from "../../foundation/testing";
import type { CodeScreenProps, CodeWorkspace } from "../screen/codeScreenTypes";
import { CodeWorkspaces, type CodeWorkspacesProps } from "./CodeWorkspaces";
import type { ComputerIdentity, OpenSession, SessionOpenRequest, WorkspacePresence } from "./presenceTypes";
import type { PresenceProject } from "./presenceTypes";
import { computerPrefix, readWorkspaces, workspacesPrefix } from "./workspaceList";

// The screens stand in as recorders of their props and of how often each one was mounted.
const screens = vi.hoisted(() => ({ props: new Map<string, CodeScreenProps>(), mounts: new Map<string, number>() }));
vi.mock("../screen/CodeScreen", () => ({
  CodeScreen: (props: CodeScreenProps) => {
    const key = props.initialSession?.id ?? "home";
    screens.props.set(key, props);
    const portals = useContext(PortalsEnabledContext);
    useEffect(() => {
      screens.mounts.set(key, (screens.mounts.get(key) ?? 0) + 1);
    }, [key]);
    return <div data-testid={`screen-${key}`} data-portals={String(portals)} />;
  },
}));

const email = "ana@x.pt";
const kept: CodeWorkspace[] = [{ id: "s1", cwd: "/p/a", title: "Primeira", at: 1 }];
let bridge: FakeBridge;
let uploads: RecordingFetch;

type FakePresence = {
  identities: ComputerIdentity[];
  polls: Array<{ projects: PresenceProject[]; open: OpenSession }>;
  create: NonNullable<CodeWorkspacesProps["createPresence"]>;
};

function fakePresence(): FakePresence {
  const fake: FakePresence = {
    identities: [],
    polls: [],
    create: ({ identity }) => {
      fake.identities.push(identity);
      const presence: WorkspacePresence = {
        id: "pc-1",
        online: true,
        error: null,
        poll: (projects, open) => {
          fake.polls.push({ projects, open });
          return Promise.resolve();
        },
      };
      return presence;
    },
  };
  return fake;
}

beforeEach(() => {
  localStorage.setItem(workspacesPrefix + email, JSON.stringify(kept));
  bridge = installFakeBridge({
    code_computer_info: () => ({ name: "estação", platform: "linux" }),
    code_project_approved: ({ root }) => root !== "/p/fechada",
  });
  uploads = recordingFetch();
  vi.stubGlobal("fetch", uploads.fetch);
});

afterEach(() => {
  cleanup();
  bridge.uninstall();
  localStorage.clear();
  screens.props.clear();
  screens.mounts.clear();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

async function renderPage(extra: Partial<CodeWorkspacesProps> = {}) {
  const presence = fakePresence();
  const props: CodeWorkspacesProps = {
    visible: true,
    serverUrl: "http://servico.test",
    token: "tok",
    user: { name: "Ana", email },
    shell: { activePath: "/code", user: { name: "Ana", email }, onNavigate: vi.fn(), onSignOut: vi.fn() },
    onUnauthorized: vi.fn(),
    createPresence: presence.create,
    ...extra,
  };
  const view = render(<CodeWorkspaces {...props} />);
  // The identity comes from the shell first, then the first poll runs.
  await act(async () => {
    await Promise.resolve();
  });
  return { ...view, presence, props };
}

const screenOf = (key: string) => screen.queryByTestId(`screen-${key}`);
const propsOf = (key: string) => {
  const props = screens.props.get(key);
  if (!props) throw new Error(`no screen ${key}`);
  return props;
};
const isShown = (key: string) => screenOf(key)?.parentElement?.hidden === false;
const lastOpen = (presence: FakePresence) => {
  const poll = presence.polls.at(-1);
  if (!poll) throw new Error("no poll yet");
  return poll.open;
};
const request = (fields: Partial<SessionOpenRequest>): SessionOpenRequest => ({
  id: "r1",
  projectId: "/p/a",
  clientSessionId: "c9",
  resume: false,
  ...fields,
});

describe("CodeWorkspaces selection", () => {
  it("shows one screen at a time and lets only the shown one of a visible page reach the title bar", async () => {
    const { rerender, props } = await renderPage();
    expect(isShown("home")).toBe(true);
    expect(screenOf("home")?.dataset.portals).toBe("true");

    // Opening a folder that has a kept session selects it; a new conversation makes a second one.
    act(() => {
      propsOf("home").onOpenProject("/p/a");
    });
    expect(isShown("s1")).toBe(true);
    expect(isShown("home")).toBe(false);
    expect(screenOf("home")?.dataset.portals).toBe("false");
    expect(screenOf("s1")?.dataset.portals).toBe("true");
    act(() => {
      propsOf("s1").onOpenProject("/p/a", true);
    });
    const list = readWorkspaces(email);
    expect(list).toHaveLength(2);
    const second = list[0];
    expect(second).toMatchObject({ cwd: "/p/a", title: "a" });
    expect(second?.id).not.toBe("s1");
    expect(isShown(second?.id ?? "")).toBe(true);
    // The other sessions stay mounted while hidden.
    expect(isShown("s1")).toBe(false);
    expect(screenOf("s1")?.dataset.portals).toBe("false");

    rerender(<CodeWorkspaces {...props} visible={false} />);
    for (const key of ["home", "s1", second?.id ?? ""]) expect(screenOf(key)?.dataset.portals).toBe("false");
    expect(screens.mounts.get("s1")).toBe(1);
  });

  it("keeps a new title and says so when the list cannot be written", async () => {
    await renderPage();
    act(() => {
      propsOf("home").onSessionTitle?.("s1", "Corrige os testes");
    });
    expect(readWorkspaces(email)[0]?.title).toBe("Corrige os testes");

    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("cheio", "QuotaExceededError");
    });
    act(() => {
      propsOf("home").onOpenProject("/p/nova");
    });
    expect(propsOf("home").remote?.error).toBe("Sem espaço para guardar novas sessões neste computador.");
    expect(propsOf("home").workspaceSessions?.map((session) => session.cwd)).toEqual(["/p/nova", "/p/a"]);
  });
});

describe("CodeWorkspaces presence", () => {
  it("announces this computer with its kept id and offers the recent projects and session folders", async () => {
    localStorage.setItem(computerPrefix + email, "cliente-1");
    localStorage.setItem("zazuvedo.recents", JSON.stringify([{ path: "/p/r", name: "Recente", at: 1 }]));
    const { presence } = await renderPage();
    expect(presence.identities).toEqual([{ name: "estação", platform: "linux", clientId: "cliente-1" }]);
    expect(presence.polls[0]?.projects.map((project) => project.path)).toEqual(["/p/r", "/p/a"]);
    expect(propsOf("home").computerId).toBe("pc-1");
    expect(propsOf("home").remote).toEqual({ online: true, error: null });
  });

  it("falls back to a plain identity when the shell cannot tell one", async () => {
    bridge.uninstall();
    bridge = installFakeBridge({});
    const { presence } = await renderPage();
    expect(presence.identities[0]).toMatchObject({ name: "Computador", platform: "macos" });
  });

  it("opens a session asked by another device in the background, once, and answers with its mirror", async () => {
    const { presence } = await renderPage();
    const open = lastOpen(presence);
    let answer: string | undefined;
    await act(async () => {
      void open(request({}), "pc-1").then((id) => (answer = id));
      await Promise.resolve();
      await Promise.resolve();
    });
    expect(screenOf("c9")).not.toBeNull();
    expect(isShown("c9")).toBe(false);
    expect(isShown("home")).toBe(true);
    expect(propsOf("c9").initialSession).toMatchObject({ id: "c9", cwd: "/p/a", title: "a" });
    expect(readWorkspaces(email)[0]?.id).toBe("c9");
    expect(answer).toBeUndefined();

    await act(async () => {
      propsOf("c9").onSessionReady?.("c9", "m9");
      await Promise.resolve();
    });
    expect(answer).toBe("m9");
    // Reported again by the screen's polls, and asked again by the service: the same session, the same answer.
    act(() => {
      propsOf("c9").onSessionReady?.("c9", "m9");
    });
    await expect(open(request({ id: "r2", resume: true }), "pc-1")).resolves.toBe("m9");
    expect(screens.mounts.get("c9")).toBe(1);
    expect(readWorkspaces(email).filter((session) => session.id === "c9")).toHaveLength(1);
  });

  it.each([
    [
      "a resume of a session not kept here",
      request({ resume: true }),
      "O histórico local não está neste computador. Abre uma nova sessão.",
    ],
    [
      "a folder not approved here",
      request({ projectId: "/p/fechada" }),
      "Esta pasta ainda não foi autorizada neste computador. Abre-a primeiro na app do computador.",
    ],
  ])("refuses %s without opening anything", async (_, asked, text) => {
    const { presence } = await renderPage();
    await expect(lastOpen(presence)(asked, "pc-1")).rejects.toThrow(text);
    expect(screenOf("c9")).toBeNull();
    expect(readWorkspaces(email)).toEqual(kept);
  });

  it("resumes a kept session in its own screen", async () => {
    const { presence } = await renderPage();
    const answer = lastOpen(presence)(request({ clientSessionId: "s1", resume: true }), "pc-1");
    await act(async () => {
      await Promise.resolve();
      await Promise.resolve();
    });
    expect(propsOf("s1").initialSession).toEqual(kept[0]);
    act(() => {
      propsOf("s1").onSessionReady?.("s1", "m1");
    });
    await expect(answer).resolves.toBe("m1");
  });

  it("fails an open whose screen never reports its mirror after 25 s", async () => {
    vi.useFakeTimers();
    const { presence } = await renderPage();
    const answer = lastOpen(presence)(request({}), "pc-1");
    const outcome = vi.fn();
    answer.catch(outcome);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(24_999);
    });
    expect(outcome).not.toHaveBeenCalled();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    await expect(answer).rejects.toThrow("A sessão demorou a abrir. Tenta retomá-la no histórico.");
    // The screen stays open; a later report is kept for the next request.
    act(() => {
      propsOf("c9").onSessionReady?.("c9", "m9");
    });
    await expect(lastOpen(presence)(request({ id: "r2" }), "pc-1")).resolves.toBe("m9");
  });

  it("fails the waiting opens when the page closes, and refuses opens asked while it closes", async () => {
    const { presence, unmount } = await renderPage();
    const open = lastOpen(presence);
    const answer = open(request({}), "pc-1");
    await act(async () => {
      await Promise.resolve();
      await Promise.resolve();
    });
    unmount();
    await expect(answer).rejects.toThrow("Aplicação fechada.");
    await expect(open(request({ id: "r2", clientSessionId: "c10" }), "pc-1")).rejects.toThrow(
      "A aplicação está a fechar.",
    );
  });

  it("polls at once and every 4 s, and stops polling when the page closes", async () => {
    vi.useFakeTimers();
    const { presence, unmount } = await renderPage();
    expect(presence.polls).toHaveLength(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3_999);
    });
    expect(presence.polls).toHaveLength(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(presence.polls).toHaveLength(2);
    unmount();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(presence.polls).toHaveLength(2);
  });

  it("starts a fresh presence for a new token and none without one", async () => {
    const { presence, rerender, props } = await renderPage();
    rerender(<CodeWorkspaces {...props} token="" />);
    await act(async () => {
      await Promise.resolve();
    });
    expect(presence.identities).toHaveLength(1);
    rerender(<CodeWorkspaces {...props} token="tok-2" />);
    await act(async () => {
      await Promise.resolve();
    });
    expect(presence.identities).toHaveLength(2);
  });
});

describe("CodeWorkspaces uploads", () => {
  it("uploads the kept sessions once this computer's id is known, and shows a failure", async () => {
    await renderPage();
    await act(async () => {
      await Promise.resolve();
    });
    expect(uploads.requests.map((entry) => JSON.parse(entry.body as string) as unknown)).toEqual([
      expect.objectContaining({ computerId: "pc-1", clientSessionId: "s1", archived: true }),
    ]);

    uploads = recordingFetch(() => new Response("", { status: 503 }));
    vi.stubGlobal("fetch", uploads.fetch);
    act(() => {
      propsOf("home").onOpenProject("/p/b");
    });
    await act(async () => {
      await Promise.resolve();
      await Promise.resolve();
    });
    // Only the new session goes: the kept one was sent in this run of the program.
    expect(uploads.requests.map((entry) => (JSON.parse(entry.body as string) as { cwd: string }).cwd)).toEqual([
      "/p/b",
    ]);
    expect(propsOf("home").remote?.error).toBe(
      "Não foi possível sincronizar todo o histórico. As sessões continuam guardadas neste computador.",
    );
  });
});
