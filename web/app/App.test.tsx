import { act, fireEvent, render, screen } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatScreenProps } from "../chat/ChatScreen";
import type { CodeWorkspacesProps } from "../code/workspaces/CodeWorkspaces";
import type { LibraryPageProps } from "../settings/LibraryPage";
import type { ProfilePageProps } from "../settings/ProfilePage";
import type { SettingsDialogProps } from "../settings/SettingsDialog";
import { serverConfig } from "../foundation";
import { installFakeBridge, type FakeBridge, recordingFetch, type RecordedRequest } from "../foundation/testing";
import { App } from "./App";
import { codeWorkspacesModule, libraryPageModule, profilePageModule, settingsDialogModule } from "./lazyScreens";

// The pages of later issues stand in as recorders of the props the root gives them.
const pages = vi.hoisted(() => ({
  chat: null as ChatScreenProps | null,
  code: null as CodeWorkspacesProps | null,
  library: null as LibraryPageProps | null,
  profile: null as ProfilePageProps | null,
  settings: null as SettingsDialogProps | null,
  login: null as { onAuthed: (token: string) => Promise<void> } | null,
  providerMounts: 0,
}));

vi.mock("../chat/ChatScreen", () => ({
  ChatScreen: (props: ChatScreenProps) => {
    pages.chat = props;
    return <div data-testid="chat" data-mode={props.initialMode} />;
  },
}));
vi.mock("../code/workspaces/CodeWorkspaces", () => ({
  CodeWorkspaces: (props: CodeWorkspacesProps) => {
    pages.code = props;
    return <div data-testid="code" data-visible={String(props.visible)} />;
  },
}));
vi.mock("../settings/LibraryPage", () => ({
  LibraryPage: (props: LibraryPageProps) => {
    pages.library = props;
    return <div data-testid="library" />;
  },
}));
vi.mock("../settings/ProfilePage", () => ({
  ProfilePage: (props: ProfilePageProps) => {
    pages.profile = props;
    return <div data-testid="profile" />;
  },
}));
vi.mock("../settings/SettingsDialog", () => ({
  SettingsDialog: (props: SettingsDialogProps) => {
    pages.settings = props;
    return <div data-testid="settings" data-open={String(props.open)} data-section={props.section} />;
  },
}));
vi.mock("../session/LoginScreen", () => ({
  LoginScreen: (props: { onAuthed: (token: string) => Promise<void> }) => {
    pages.login = props;
    return <div data-testid="login" />;
  },
}));
vi.mock("../taskbrowser/TaskBrowserProvider", () => ({
  TaskBrowserProvider: ({ children }: { children?: React.ReactNode }) => {
    useEffect(() => {
      pages.providerMounts += 1;
    }, []);
    return <div data-testid="task-provider">{children}</div>;
  },
}));
vi.mock("../taskbrowser/TaskBrowserApprovalCard", () => ({
  TaskBrowserApprovalCard: () => <div data-testid="approval-card" />,
}));

const base = serverConfig.serverUrl;
const tokenA = "token_A_0123456789abcdefghijklmnopqrstuvwx";
const tokenB = "token_B_0123456789abcdefghijklmnopqrstuvwx";
const ana = { name: "Ana Silva", email: "ana@exemplo.pt" };
const bruno = { name: "Bruno Costa", email: "bruno@exemplo.pt" };

type Answer = Response | Promise<Response>;
type Route = (request: RecordedRequest) => Answer;

/** A service and a shell the test steers; `log` holds requests and shell calls in the order they happened. */
function world({ stored = tokenA, routes = {} }: { stored?: string | null; routes?: Record<string, Route> } = {}) {
  const log: string[] = [];
  const users: Record<string, typeof ana> = { [tokenA]: ana, [tokenB]: bruno };
  const defaults: Record<string, Route> = {
    "GET /api/me": (request) => {
      const user = users[(request.headers.get("authorization") ?? "").slice(7)];
      return user
        ? Response.json({ user, visionEnabled: true, hasPassword: true, emailVerified: true, reasoningAllowed: true })
        : new Response("{}", { status: 401 });
    },
    "GET /api/models": () => Response.json({ models: [{ spec: "vorn/orvan-2", label: "Orvan" }] }),
    "GET /api/conversations?": (request) =>
      Response.json({
        conversations: [{ id: request.headers.get("authorization") === `Bearer ${tokenB}` ? "cb" : "ca" }],
      }),
    "POST /api/auth/handoff": () => Response.json({ code: "k1" }),
    "DELETE /api/auth/device/current": () => new Response(null, { status: 204 }),
  };
  const net = recordingFetch((request) => {
    // fetch never sends the "#" part of a URL.
    const path = request.url.slice(base.length).split("#")[0]!;
    const key = `${request.method} ${path}`;
    log.push(`${key} ${request.headers.get("authorization") ?? ""}`);
    const route =
      routes[key] ??
      defaults[key] ??
      (path.startsWith("/api/conversations/") ? routes["GET /api/conversations/*"] : undefined);
    return route ? route(request) : new Response("{}", { status: 404 });
  });
  vi.stubGlobal("fetch", net.fetch);
  const bridge: FakeBridge = installFakeBridge({
    token_get: () => {
      log.push("token_get");
      return stored;
    },
    token_set: () => {
      log.push("token_set");
      return null;
    },
    token_clear: () => {
      log.push("token_clear");
      return null;
    },
    "plugin:opener|open_url": (args) => {
      log.push(`open ${String(args.url)}`);
      return null;
    },
  });
  return { log, net, bridge };
}

function deferred() {
  let resolve!: (response: Response) => void;
  const promise = new Promise<Response>((done) => (resolve = done));
  return { promise, resolve };
}

let current: ReturnType<typeof world> | undefined;

// The screens loaded on demand are here from the start: how they load is the subject of lazyScreens.test.tsx.
beforeAll(async () => {
  await Promise.all(
    [settingsDialogModule, libraryPageModule, profilePageModule, codeWorkspacesModule].map((m) => m.load()),
  );
});

beforeEach(() => {
  pages.chat = pages.code = pages.library = pages.profile = pages.settings = pages.login = null;
  pages.providerMounts = 0;
});

afterEach(() => {
  current?.bridge.uninstall();
  current = undefined;
  vi.unstubAllGlobals();
});

async function settle() {
  for (let i = 0; i < 5; i += 1) await act(async () => undefined);
}

async function start(options: Parameters<typeof world>[0] = {}) {
  current = world(options);
  const view = render(<App />);
  await settle();
  return { ...current, view };
}

function navigate(path: string) {
  act(() => pages.code!.shell.onNavigate(path));
}

function shown(): string[] {
  return ["chat", "code", "library", "profile", "login", "approval-card", "task-provider"].filter(
    (id) => screen.queryByTestId(id) !== null,
  );
}

describe("the sign-in gate", () => {
  it("with a stored token shows the loading screen until the account, models and conversations answer", async () => {
    const models = deferred();
    current = world({ routes: { "GET /api/models": () => models.promise } });
    render(<App />);
    await settle();
    expect(screen.getByRole("status", { name: "A carregar VadiVari" })).toBeTruthy();
    models.resolve(Response.json({ models: [{ spec: "m1" }] }));
    await settle();
    expect(shown()).toEqual(["chat", "code", "approval-card", "task-provider"]);
    const me = current.net.requests.find((request) => request.url === `${base}/api/me`)!;
    expect(Object.fromEntries(me.headers)).toEqual({ authorization: `Bearer ${tokenA}` });
    expect(current.log.filter((line) => line.startsWith("GET"))).toEqual([
      `GET /api/me Bearer ${tokenA}`,
      `GET /api/models Bearer ${tokenA}`,
      `GET /api/conversations? Bearer ${tokenA}`,
    ]);
    const chat = pages.chat!;
    expect(chat).toMatchObject({
      initialMode: "chat",
      headerLabel: "Nova conversa",
      user: ana,
      models: [{ spec: "m1" }],
      conversations: [{ id: "ca" }],
      visionEnabled: true,
      reasoningAllowed: true,
      showDeveloper: false,
    });
    expect("initialConversation" in chat).toBe(false);
    expect(pages.code).toMatchObject({ visible: false, token: tokenA, user: ana, serverUrl: base });
    expect(screen.getByTestId("code").parentElement!.hidden).toBe(true);
    expect(pages.settings).toMatchObject({
      open: false,
      user: ana,
      hasPassword: true,
      emailVerified: true,
      token: tokenA,
    });
  });

  it("passes reasoningAllowed on only when the account answer has it", async () => {
    await start({ routes: { "GET /api/me": () => Response.json({ user: ana }) } });
    expect("reasoningAllowed" in pages.chat!).toBe(false);
    expect(pages.chat!.visionEnabled).toBe(false);
  });

  it("without a token, or with a failing token store, shows the sign-in screen", async () => {
    await start({ stored: null });
    expect(shown()).toEqual(["login"]);
    current!.bridge.uninstall();
    current = world();
    current.bridge.uninstall();
    current.bridge = installFakeBridge({
      token_get: () => {
        throw "Secret Service indisponível";
      },
    });
    render(<App />);
    await settle();
    expect(screen.getAllByTestId("login")).toHaveLength(2);
  });

  it("a sign-in stores the token before taking it; a failed store keeps the user signed out", async () => {
    const { log, bridge } = await start({ stored: null });
    await act(() => pages.login!.onAuthed(tokenB));
    await settle();
    expect(log.indexOf("token_set")).toBeLessThan(log.indexOf(`GET /api/me Bearer ${tokenB}`));
    expect(pages.chat!.user).toEqual(bruno);

    act(() => pages.chat!.onSignOut());
    await settle();
    bridge.uninstall();
    current!.bridge = installFakeBridge({
      token_set: () => {
        throw "Sessão inválida.";
      },
      token_clear: () => null,
    });
    await expect(act(() => pages.login!.onAuthed("x"))).rejects.toThrow("Sessão inválida.");
    await settle();
    expect(shown()).toEqual(["login"]);
  });

  it("an account answer of 401 signs out locally: the token is cleared and no device sign-out is sent", async () => {
    const { log } = await start({ routes: { "GET /api/me": () => new Response("{}", { status: 401 }) } });
    expect(shown()).toEqual(["login"]);
    expect(log).toContain("token_clear");
    expect(log.some((line) => line.startsWith("DELETE"))).toBe(false);
  });

  it.each([
    ["a 500", () => new Response("{}", { status: 500 })],
    ["a body that is no JSON", () => new Response("<html>")],
    ["an answer without a user", () => Response.json({ visionEnabled: true })],
    ["a lost connection", () => Promise.reject(new TypeError("Load failed"))],
  ])(
    "an account load failing on %s shows the failure card, and 'Tentar de novo' loads again",
    async (_name, failure) => {
      let failing = true;
      const { log } = await start({
        routes: { "GET /api/me": () => (failing ? failure() : Response.json({ user: ana })) },
      });
      expect(screen.getByText("Não foi possível ligar ao servidor.")).toBeTruthy();
      expect(screen.getByText(`Servidor: ${base}`)).toBeTruthy();
      failing = false;
      fireEvent.click(screen.getByRole("button", { name: "Tentar de novo" }));
      await settle();
      expect(shown()).toContain("chat");
      expect(log.filter((line) => line.startsWith("GET /api/me"))).toHaveLength(2);
    },
  );

  it("a failing model list is a failed load too", async () => {
    await start({ routes: { "GET /api/models": () => new Response("{}", { status: 503 }) } });
    expect(screen.getByText("Não foi possível ligar ao servidor.")).toBeTruthy();
  });
});

describe("routes", () => {
  it.each([
    ["/library", ["library", "code", "approval-card", "task-provider"]],
    ["/library#documentos", ["library", "code", "approval-card", "task-provider"]],
    ["/profile", ["profile", "code", "approval-card", "task-provider"]],
    ["/code", ["code", "task-provider"]],
    ["/work", ["chat", "code", "approval-card", "task-provider"]],
    ["/help#x", ["chat", "code", "approval-card", "task-provider"]],
  ])("%s shows its page", async (path, expected) => {
    await start();
    navigate(path);
    await settle();
    expect(shown().sort()).toEqual([...expected].sort());
    expect(pages.code!.visible).toBe(path === "/code");
    expect(screen.getByTestId("code").parentElement!.hidden).toBe(path !== "/code");
    expect(pages.code!.shell.activePath).toBe(path.split("#")[0]);
  });

  it("gives the chat its mode by route, and the library and profile pages their callbacks", async () => {
    await start();
    navigate("/work");
    expect(pages.chat!.initialMode).toBe("work");
    navigate("/help");
    expect(pages.chat!.initialMode).toBe("help");
    navigate("/library");
    act(() => pages.library!.onOpenConversation("c9"));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("A abrir conversa…");
    navigate("/profile");
    act(() => pages.profile!.onEdit());
    expect(pages.settings).toMatchObject({ open: true, section: "general" });
  });

  it.each([
    ["/settings#ligacoes", "mcp"],
    ["/settings#conta#outra", "account"],
    ["/settings", "general"],
    ["/settings#desconhecida", "general"],
  ])("%s opens the settings on %s and keeps the route", async (path, section) => {
    await start();
    navigate("/library");
    navigate(path);
    expect(pages.settings).toMatchObject({ open: true, section });
    expect(shown()).toContain("library");
    act(() => pages.settings!.onClose());
    expect(pages.settings!.open).toBe(false);
  });

  it("the chat's settings requests go through the aliases", async () => {
    await start();
    act(() => pages.chat!.onOpenSettings("dados"));
    expect(pages.settings).toMatchObject({ open: true, section: "data" });
    act(() => pages.chat!.onOpenSettings());
    expect(pages.settings!.section).toBe("general");
  });

  it.each(["/pricing", "/chat/", "/usage", "/chat#x", "/developers"])(
    "%s is opened on the web site through the hand-off and the route stays",
    async (path) => {
      const { log } = await start();
      navigate("/library");
      navigate(path);
      await settle();
      expect(log).toContain(`POST /api/auth/handoff Bearer ${tokenA}`);
      expect(log).toContain(`open ${base}/desktop-open?code=k1&to=${encodeURIComponent(path)}`);
      expect(shown()).toContain("library");
    },
  );

  it("navigating while signed out does nothing", async () => {
    const { log } = await start();
    const { onNavigate } = pages.code!.shell;
    act(() => pages.chat!.onSignOut());
    await settle();
    const before = log.length;
    act(() => onNavigate("/pricing"));
    act(() => onNavigate("/settings"));
    await settle();
    expect(log.slice(before)).toEqual([]);
    expect(pages.settings!.open).toBe(false);
  });
});

describe("conversation routes", () => {
  it("show only the loading page until the conversation answers, then the chat with it", async () => {
    const answer = deferred();
    const { log } = await start({ routes: { "GET /api/conversations/*": () => answer.promise } });
    expect(pages.providerMounts).toBe(1);
    navigate("/chat/c1#msg-m2");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("A abrir conversa…");
    expect(screen.getByRole("status").textContent).toBe("A carregar as mensagens.");
    expect(shown()).toEqual([]);
    expect(log).toContain(`GET /api/conversations/c1 Bearer ${tokenA}`);
    expect(log.filter((line) => line.startsWith("GET /api/conversations?"))).toHaveLength(2);
    answer.resolve(Response.json({ conversation: { id: "c1" }, messages: [{ id: "m1" }] }));
    await settle();
    expect(pages.chat).toMatchObject({ initialConversation: { id: "c1" }, initialMessages: [{ id: "m1" }] });
    // The signed-in tree was unmounted meanwhile and is mounted anew.
    expect(pages.providerMounts).toBe(2);
    navigate("/chat");
    expect("initialConversation" in pages.chat!).toBe(false);
  });

  it("a failed load shows its page, and 'Tentar novamente' repeats the navigation", async () => {
    let fail = true;
    await start({
      routes: {
        "GET /api/conversations/*": () =>
          fail ? new Response("{}", { status: 404 }) : Response.json({ conversation: { id: "c1" }, messages: [] }),
      },
    });
    navigate("/chat/c1");
    await settle();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Não foi possível abrir a conversa");
    expect(screen.getByRole("alert").textContent).toBe("Verifica a ligação e tenta novamente.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    await settle();
    expect(pages.chat!.initialConversation).toEqual({ id: "c1" });
  });

  it("a late answer or failure of an earlier conversation changes nothing", async () => {
    const answers: Record<string, ReturnType<typeof deferred>> = { a: deferred(), b: deferred() };
    await start({
      routes: { "GET /api/conversations/*": (request) => answers[request.url.split("/").pop()!]!.promise },
    });
    navigate("/chat/a");
    navigate("/chat/b");
    answers.b!.resolve(Response.json({ conversation: { id: "b" }, messages: [] }));
    await settle();
    expect(pages.chat!.initialConversation).toEqual({ id: "b" });
    answers.a!.resolve(new Response("{}", { status: 500 }));
    await settle();
    expect(pages.chat!.initialConversation).toEqual({ id: "b" });
    expect(screen.queryByText("Não foi possível abrir a conversa")).toBeNull();
  });

  it("a conversation that answers after a sign-out leaves the sign-in screen alone", async () => {
    const answer = deferred();
    await start({ routes: { "GET /api/conversations/*": () => answer.promise } });
    navigate("/chat/c1");
    act(() => pages.code!.shell.onSignOut());
    await settle();
    expect(shown()).toEqual(["login"]);
    answer.resolve(Response.json({ conversation: { id: "c1" }, messages: [] }));
    await settle();
    expect(shown()).toEqual(["login"]);
  });
});

describe("signing out", () => {
  it("the user's sign-out tells the service with the old token, then clears the store, and shows the sign-in at once", async () => {
    const never = new Promise<Response>(() => undefined);
    const { log } = await start({ routes: { "DELETE /api/auth/device/current": () => never } });
    navigate("/library");
    act(() => pages.library!.shell.onSignOut());
    expect(shown()).toEqual(["login"]);
    await settle();
    const tail = log.slice(log.indexOf(`DELETE /api/auth/device/current Bearer ${tokenA}`));
    expect(tail).toEqual([`DELETE /api/auth/device/current Bearer ${tokenA}`, "token_clear"]);
    expect(log.filter((line) => line.startsWith("DELETE"))).toHaveLength(1);
    const request = current!.net.requests.find((entry) => entry.method === "DELETE")!;
    expect(request.signal).toBeDefined();
  });

  it("a sign-out closes the settings and a new sign-in starts on /chat", async () => {
    await start();
    navigate("/library");
    act(() => pages.library!.shell.onNavigate("/settings#conta"));
    expect(pages.settings!.open).toBe(true);
    act(() => pages.library!.onUnauthorized());
    await settle();
    expect(shown()).toEqual(["login"]);
    await act(() => pages.login!.onAuthed(tokenA));
    await settle();
    expect(pages.settings!.open).toBe(false);
    expect(shown()).toContain("chat");
  });

  it("a 401 through the session's client signs out locally only", async () => {
    const { log } = await start({
      routes: { "GET /api/conversations?": () => new Response("{}", { status: 401 }) },
    });
    expect(shown()).toEqual(["login"]);
    expect(log).toContain("token_clear");
    expect(log.some((line) => line.startsWith("DELETE"))).toBe(false);
  });
});

describe("answers of an ended session", () => {
  it("a list refresh of the previous account never reaches the next one, nor does its 401", async () => {
    const late = deferred();
    let lists = 0;
    await start({
      routes: {
        "GET /api/conversations?": (request) => {
          lists += 1;
          if (lists === 2) return late.promise;
          const who = request.headers.get("authorization") === `Bearer ${tokenB}` ? "cb" : "ca";
          return Response.json({ conversations: [{ id: who }] });
        },
      },
    });
    navigate("/chat");
    act(() => pages.chat!.onSignOut());
    await settle();
    await act(() => pages.login!.onAuthed(tokenB));
    await settle();
    expect(pages.chat!).toMatchObject({ user: bruno, conversations: [{ id: "cb" }] });
    late.resolve(Response.json({ conversations: [{ id: "ca" }] }));
    await settle();
    expect(pages.chat!.conversations).toEqual([{ id: "cb" }]);
  });

  it("a late 401 of the previous account's client signs nobody out", async () => {
    const late = deferred();
    let lists = 0;
    await start({
      routes: {
        "GET /api/conversations?": () => {
          lists += 1;
          return lists === 2 ? late.promise : Response.json({ conversations: [] });
        },
      },
    });
    navigate("/work");
    act(() => pages.chat!.onSignOut());
    await settle();
    await act(() => pages.login!.onAuthed(tokenB));
    await settle();
    late.resolve(new Response("{}", { status: 401 }));
    await settle();
    expect(pages.chat!.user).toEqual(bruno);
    expect(shown()).toContain("chat");
  });
});

describe("keyboard and links", () => {
  it("Ctrl or Cmd with ',' opens the settings while signed in, and not on the sign-in screen", async () => {
    await start();
    expect(fireEvent.keyDown(window, { key: ",", ctrlKey: true })).toBe(false);
    expect(pages.settings).toMatchObject({ open: true, section: "general" });
    act(() => pages.settings!.onClose());
    fireEvent.keyDown(window, { key: ",", metaKey: true });
    expect(pages.settings!.open).toBe(true);
    act(() => pages.chat!.onSignOut());
    await settle();
    expect(fireEvent.keyDown(window, { key: ",", ctrlKey: true })).toBe(true);
    expect(fireEvent.keyDown(window, { key: "," })).toBe(true);
  });

  it("the settings' change of conversations refreshes the chat's list with the session's client", async () => {
    const { log } = await start();
    const before = log.filter((line) => line.startsWith("GET /api/conversations?")).length;
    act(() => pages.settings!.onConversationsChanged!());
    await settle();
    expect(log.filter((line) => line.startsWith("GET /api/conversations?"))).toHaveLength(before + 1);
    expect(log.at(-1)).toBe(`GET /api/conversations? Bearer ${tokenA}`);
  });

  it("a click on a link to another origin opens the system browser; a link of the page is left alone", async () => {
    const { log } = await start({ stored: null });
    const links = document.createElement("div");
    links.innerHTML =
      '<a href="https://exemplo.pt/ajuda"><span>fora</span></a><a href="mailto:ajuda@exemplo.pt">mail</a><a href="/local">cá</a>';
    document.body.append(links);
    expect(fireEvent.click(screen.getByText("fora"))).toBe(false);
    expect(fireEvent.click(screen.getByText("mail"))).toBe(false);
    expect(fireEvent.click(screen.getByText("cá"))).toBe(true);
    await settle();
    expect(log.filter((line) => line.startsWith("open "))).toEqual([
      "open https://exemplo.pt/ajuda",
      "open mailto:ajuda@exemplo.pt",
    ]);
    links.remove();
  });
});

describe("the pages' other callbacks", () => {
  it("the settings dialog opens web pages through the hand-off and conversations by route", async () => {
    const { log } = await start();
    act(() => pages.settings!.onOpenWeb("/descarregar"));
    await settle();
    expect(log).toContain(`open ${base}/desktop-open?code=k1&to=%2Fdescarregar`);
    act(() => pages.settings!.onOpenConversation("c7"));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("A abrir conversa…");
  });

  it("the document export posts with the session's token", async () => {
    const { log } = await start({ routes: { "POST /api/export/document": () => new Response("%PDF") } });
    current!.bridge.uninstall();
    current!.bridge = installFakeBridge({ "plugin:dialog|save": () => null, token_clear: () => null });
    act(() => pages.chat!.onExportDocument("pdf", "Relatório", "# x"));
    await settle();
    expect(log).toContain(`POST /api/export/document Bearer ${tokenA}`);
    expect(current!.bridge.calls).toEqual([
      { cmd: "plugin:dialog|save", args: { options: { defaultPath: "Relatório.pdf" } } },
    ]);
  });

  it("a sign-in with another e-mail mounts the task browser and the coding workspace anew", async () => {
    await start();
    expect(pages.providerMounts).toBe(1);
    act(() => pages.chat!.onSignOut());
    await settle();
    await act(() => pages.login!.onAuthed(tokenB));
    await settle();
    expect(pages.providerMounts).toBe(2);
    expect(pages.code!.user).toEqual(bruno);
  });
});
