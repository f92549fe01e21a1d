import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createDesktopPlatform, currentToasts, dismissToast, type Platform } from "../foundation";
import { ChatScreen, type ChatScreenProps } from "./ChatScreen";
import type { Message } from "./records";
import { chatPartModules } from "./screen/usePreloadChatParts";
import {
  failure,
  fakeService,
  json,
  renderWithServices,
  serviceUrl,
  type FakeService,
  type Route,
} from "./screen/testing/fakeService";
import { useChatStore } from "./store/useChatStore";
import { fakePlatform } from "./testing/renderMarkdown";

const user = { name: "Ana Sousa", email: "ana@exemplo.pt" };
const models = [
  {
    spec: "mock/a",
    label: "Modelo A",
    description: "",
    vision: false,
    tools: false,
    contextK: 8,
    reasoningModes: ["off", "low", "high"],
  },
  {
    spec: "mock/b",
    label: "Modelo B",
    description: "",
    vision: false,
    tools: false,
    contextK: 8,
    reasoningModes: ["off", "high"],
  },
];
const now = () => new Date().toISOString();
const conversations = [
  { id: "c1", title: "Viagem ao Gerês", pinned: false, groupId: null, lastMessageAt: now() },
  { id: "c2", title: "Receitas", pinned: false, groupId: "g1", lastMessageAt: now() },
  { id: "c3", title: "Orçamento", pinned: false, groupId: null, lastMessageAt: now() },
];
const groups = [{ id: "g1", name: "Casa", memory: "Somos quatro." }];

function message(id: string, role: "user" | "assistant", text: string, fields: Partial<Message> = {}): Message {
  return {
    id,
    conversationId: "c1",
    parentId: null,
    role,
    content: [{ type: "text", text }],
    text,
    model: role === "assistant" ? "mock/a" : null,
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    createdAt: "2025-06-03T10:00:00.000Z",
    ...fields,
  };
}

let service: FakeService;

function renderScreen(
  overrides: Partial<ChatScreenProps> = {},
  { routes = {}, platform = fakePlatform() }: { routes?: Record<string, Route>; platform?: Platform } = {},
) {
  service = fakeService({
    "GET /api/groups": () => json({ groups }),
    "GET /api/conversations": () => json({ conversations }),
    ...routes,
  });
  const props: ChatScreenProps = {
    user,
    models,
    conversations,
    onSignOut: vi.fn(),
    onOpenSettings: vi.fn(),
    onExportDocument: vi.fn(),
    ...overrides,
  };
  const view = renderWithServices(<ChatScreen {...props} />, service, platform);
  return { ...view, props, platform };
}

const openConversation = {
  initialConversation: conversations[0],
  initialMessages: [
    message("m1", "user", "Onde dormir no Gerês?"),
    message("m2", "assistant", "Em Campo do Gerês.", { parentId: "m1" }),
  ],
};

const toasts = () => currentToasts().map((entry) => entry.message);
const sidebar = () => screen.getByRole("complementary", { name: "Conversas" });
const rowOf = (title: string) => within(sidebar()).getByText(title).closest(".vn-conversation-row") as HTMLElement;
function sidebarMenu(title: string) {
  fireEvent.click(within(rowOf(title)).getByRole("button", { name: "Opções" }));
  return screen.getByRole("menu", { name: "Opções da conversa" });
}
const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)));

// The parts loaded on demand are here from the start, as after the chat's idle preload.
beforeAll(async () => {
  await Promise.all(chatPartModules.map((module) => module.load()));
});

beforeEach(() => {
  useChatStore.getState().reset();
  localStorage.clear();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("ChatScreen conversation changes", () => {
  it("a failed rename puts the old title back and says so", async () => {
    renderScreen({}, { routes: { "PATCH /api/conversations/c3": () => failure(500) } });
    fireEvent.click(within(sidebarMenu("Orçamento")).getByRole("menuitem", { name: /Renomear/ }));
    const field = screen.getByRole("textbox", { name: "Novo título da conversa" });
    fireEvent.change(field, { target: { value: "Orçamento 2025" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(within(sidebar()).getByText("Orçamento 2025")).toBeTruthy();
    await waitFor(() => expect(within(sidebar()).queryByText("Orçamento 2025")).toBeNull());
    expect(within(sidebar()).getByText("Orçamento")).toBeTruthy();
    expect(service.calls("PATCH", "/api/conversations/c3").map((call) => call.body)).toEqual([
      { title: "Orçamento 2025" },
    ]);
    expect(toasts()).toEqual(["Não foi possível mudar o nome da conversa."]);
  });

  it.each([
    ["deleting", "DELETE", "Apagar", "Não foi possível apagar a conversa."],
    ["archiving", "PATCH", "Arquivar", "Não foi possível arquivar a conversa."],
  ])("a failed %s brings the row back at its place and says so", async (_name, method, item, text) => {
    renderScreen({}, { routes: { [`${method} /api/conversations/c1`]: () => failure(500) } });
    const menu = sidebarMenu("Viagem ao Gerês");
    fireEvent.click(within(menu).getByRole("menuitem", { name: item }));
    if (item === "Apagar") fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" }));
    expect(within(sidebar()).queryByText("Viagem ao Gerês")).toBeNull();
    await waitFor(() => expect(toasts()).toEqual([text]));
    const titles = [...sidebar().querySelectorAll(".vn-conversation-title")].map((element) => element.textContent);
    expect(titles).toEqual(["Casa", "Viagem ao Gerês", "Orçamento"]);
  });

  it("a pin that fails stays as the user left it, without a notice", async () => {
    renderScreen({}, { routes: { "PATCH /api/conversations/c1": () => failure(500) } });
    fireEvent.click(within(sidebarMenu("Viagem ao Gerês")).getByRole("menuitem", { name: "Fixar" }));
    await settle();
    expect(within(sidebar()).getByText("Fixadas")).toBeTruthy();
    expect(toasts()).toEqual([]);
  });

  it("deleting the open conversation from the sidebar resets the thread and returns to /chat", async () => {
    const { platform } = renderScreen(openConversation, {
      routes: { "DELETE /api/conversations/c1": () => new Response(null, { status: 204 }) },
    });
    expect(useChatStore.getState().messages).toHaveLength(2);
    const menu = sidebarMenu("Viagem ao Gerês");
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar" }));
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" }));
    expect(useChatStore.getState()).toMatchObject({ conversationId: null, messages: [] });
    expect(platform.navigate).toHaveBeenCalledWith("/chat");
    await settle();
    expect(service.calls("DELETE", "/api/conversations/c1")).toHaveLength(1);
    expect(toasts()).toEqual([]);
  });

  it("toggling the archive loads the archived list, and a failed load switches back", async () => {
    let archivedAnswer: () => Response = () =>
      json({ conversations: [{ id: "c9", title: "Velha", pinned: false, groupId: null, lastMessageAt: null }] });
    renderScreen(
      {},
      {
        routes: {
          "GET /api/conversations": (request) =>
            request.url.includes("archived=true") ? archivedAnswer() : json({ conversations }),
        },
      },
    );
    const archive = within(sidebar()).getByRole("button", { name: "Arquivadas" });
    fireEvent.click(archive);
    await within(sidebar()).findByText("Velha");
    expect(within(sidebar()).queryByText("Viagem ao Gerês")).toBeNull();
    fireEvent.click(archive);
    await within(sidebar()).findByText("Viagem ao Gerês");

    archivedAnswer = () => failure(500);
    fireEvent.click(archive);
    await waitFor(() => expect(archive.getAttribute("aria-pressed")).toBe("false"));
    expect(within(sidebar()).getByText("Viagem ao Gerês")).toBeTruthy();
  });

  it("filters the sidebar by title without accents", () => {
    renderScreen();
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Pesquisar" }));
    fireEvent.change(screen.getByRole("searchbox", { name: "Procurar conversas" }), { target: { value: "GERES" } });
    expect(within(sidebar()).getByText("Viagem ao Gerês")).toBeTruthy();
    expect(within(sidebar()).queryByText("Orçamento")).toBeNull();
  });
});

describe("ChatScreen with a conversation deleted on the service", () => {
  const gone: Route = () => failure(404, "Conversa não encontrada.");
  const routes = {
    "DELETE /api/conversations/c1": gone,
    "PATCH /api/conversations/c1": gone,
    "GET /api/conversations/c1/share": gone,
    "POST /api/conversations/c1/share": gone,
  };

  it("deleting it from the header counts as done: no notice, back to a new chat", async () => {
    const { platform } = renderScreen(openConversation, { routes });
    fireEvent.click(screen.getByRole("button", { name: "Opções da conversa" }));
    const menu = screen.getByRole("menu", { name: "Opções da conversa" });
    fireEvent.click(within(menu).getByRole("menuitem", { name: /Apagar/ }));
    fireEvent.click(within(menu).getByRole("menuitem", { name: /Apagar mesmo\?/ }));
    expect(platform.navigate).toHaveBeenCalledWith("/chat");
    expect(useChatStore.getState().messages).toEqual([]);
    await settle();
    expect(toasts()).toEqual([]);
    expect(within(sidebar()).queryByText("Viagem ao Gerês")).toBeNull();
  });

  it("renaming it from the header shows the failure and keeps the old title", async () => {
    renderScreen(openConversation, { routes });
    expect(document.title).toBe("Viagem ao Gerês — VadiVari");
    fireEvent.click(screen.getByTitle("Clicar para renomear"));
    const field = screen.getByRole("textbox", { name: "Novo título" });
    fireEvent.change(field, { target: { value: "Gerês 2025" } });
    fireEvent.blur(field);
    expect(screen.getByTitle("Clicar para renomear").textContent).toBe("Gerês 2025");
    await waitFor(() => expect(toasts()).toEqual(["Não foi possível mudar o nome da conversa."]));
    expect(screen.getByTitle("Clicar para renomear").textContent).toBe("Viagem ao Gerês");
  });

  it("sharing it says the link could not be made", async () => {
    renderScreen(openConversation, { routes });
    fireEvent.click(screen.getByRole("button", { name: "Partilhar" }));
    const pop = screen.getByRole("dialog", { name: "Partilhar conversa" });
    fireEvent.click(await within(pop).findByRole("button", { name: /Criar link/ }));
    await waitFor(() => expect(toasts()).toEqual(["Não foi possível criar o link de partilha."]));
    expect(within(pop).getByText("Cria um link público, só de leitura, desta conversa.")).toBeTruthy();
  });

  it("exporting it shows the service's reason", async () => {
    const platform = createDesktopPlatform({
      navigate: vi.fn(),
      replaceUrl: vi.fn(),
      pathname: "/chat/c1",
      baseUrl: serviceUrl,
      token: "token",
    });
    renderScreen(openConversation, {
      platform,
      routes: {
        "GET /api/conversations/c1/export": () =>
          json({ error: { message: "Conversa não encontrada.", code: "not_found" } }, 404),
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Exportar" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Markdown (.md)" }));
    await waitFor(() => expect(toasts()).toEqual(["Conversa não encontrada."]));
    expect(service.calls("GET", "/api/conversations/c1/export").map((call) => call.url)).toEqual([
      `${serviceUrl}/api/conversations/c1/export?format=md`,
    ]);
  });
});

describe("ChatScreen sharing", () => {
  it("moves the focus into the pop-over, keeps it there, and Escape gives it back to the button", async () => {
    const link = `${serviceUrl}/partilha/abc`;
    renderScreen(openConversation, {
      routes: {
        "GET /api/conversations/c1/share": () => json({ url: null }),
        "POST /api/conversations/c1/share": () => json({ url: link }),
      },
    });
    const button = screen.getByRole("button", { name: "Partilhar" });
    button.focus();
    fireEvent.click(button);
    const pop = screen.getByRole("dialog", { name: "Partilhar conversa" });
    expect(pop.contains(document.activeElement)).toBe(true);
    const create = await within(pop).findByRole("button", { name: /Criar link/ });
    expect(document.activeElement).toBe(create);
    fireEvent.click(create);
    // The pressed control goes as the link shows: the focus goes to the link's first control.
    await waitFor(() => expect(document.activeElement).toBe(within(pop).getByRole("button", { name: "Copiar link" })));
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Partilhar conversa" })).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it("shows the current link, copies it, and brings it back when revoking fails", async () => {
    const link = `${serviceUrl}/partilha/abc`;
    const { platform } = renderScreen(openConversation, {
      routes: {
        "GET /api/conversations/c1/share": () => json({ url: link }),
        "DELETE /api/conversations/c1/share": () => failure(500),
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Partilhar" }));
    const pop = screen.getByRole("dialog", { name: "Partilhar conversa" });
    expect(within(pop).getByText("Um momento…")).toBeTruthy();
    expect(await within(pop).findByText(link)).toBeTruthy();
    fireEvent.click(within(pop).getByRole("button", { name: "Copiar link" }));
    await within(pop).findByRole("button", { name: "Copiado!" });
    expect(platform.copyText).toHaveBeenCalledWith(link);

    fireEvent.click(within(pop).getByRole("button", { name: /Revogar/ }));
    expect(within(pop).queryByText(link)).toBeNull();
    await within(pop).findByText(link);
    expect(toasts()).toEqual(["O link NÃO foi desativado — a conversa continua acessível. Tenta de novo."]);
  });

  it("is not offered for a temporary conversation", () => {
    renderScreen(openConversation);
    expect(screen.getByRole("button", { name: "Partilhar" })).toBeTruthy();
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Conversa temporária" }));
    expect(screen.getByText("Temporária").closest(".vn-temp-chip")?.getAttribute("title")).toBe(
      "Fora do histórico; apagada em 24h",
    );
    expect(screen.queryByRole("button", { name: "Partilhar" })).toBeNull();
  });
});

describe("ChatScreen opening a conversation", () => {
  it("without a conversation from the route the thread starts empty", () => {
    useChatStore.getState().setThread("c1", [message("m1", "user", "de antes")]);
    renderScreen();
    expect(useChatStore.getState()).toMatchObject({ conversationId: null, messages: [] });
    expect(screen.getByText("O que vamos criar hoje?")).toBeTruthy();
  });
});

describe("ChatScreen jumps to a message", () => {
  it("a route ending in #msg- and an id scrolls to that message and flashes it for 2.2 s", async () => {
    vi.useFakeTimers();
    // The window's own address never changes; the jump reads the app route.
    const { container } = renderScreen(openConversation, { platform: fakePlatform({ pathname: "/chat/c1#msg-m2" }) });
    const target = container.querySelector("#msg-m2") as HTMLElement;
    expect(target).not.toBeNull();
    expect(target.classList.contains("vn-flash")).toBe(false);
    // The next animation frame.
    await act(async () => vi.advanceTimersByTime(17));
    expect(target.scrollIntoView).toHaveBeenCalledWith({ block: "center" });
    expect(target.classList.contains("vn-flash")).toBe(true);
    await act(async () => vi.advanceTimersByTime(2180));
    expect(target.classList.contains("vn-flash")).toBe(true);
    await act(async () => vi.advanceTimersByTime(20));
    expect(target.classList.contains("vn-flash")).toBe(false);
  });

  it("the global search opens a message hit at its anchor", async () => {
    const { platform } = renderScreen(
      {},
      {
        routes: {
          "GET /api/search": () =>
            json({
              conversations: [],
              messages: [{ id: "m2", conversationId: "c1", conversationTitle: "Viagem", snippet: "Campo do Gerês" }],
            }),
        },
      },
    );
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Pesquisar" }));
    fireEvent.change(screen.getByRole("searchbox", { name: "Procurar conversas" }), { target: { value: "campo" } });
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    const dialog = screen.getByRole("dialog", { name: "Pesquisar em tudo" });
    expect(within(dialog).getByRole<HTMLInputElement>("searchbox").value).toBe("campo");
    fireEvent.click(await within(dialog).findByText("Campo do Gerês", {}, { timeout: 2000 }));
    expect(platform.navigate).toHaveBeenCalledWith("/chat/c1#msg-m2");
    expect(screen.queryByRole("dialog", { name: "Pesquisar em tudo" })).toBeNull();
  });
});

describe("ChatScreen modes", () => {
  it("help mode greets as a help desk and sends like the chat", async () => {
    renderScreen(
      { initialMode: "help" },
      {
        routes: {
          "POST /api/chat": () =>
            new Response('data: {"type":"done","reason":"end"}\n\n', {
              headers: { "x-conversation-id": "c7", "x-message-id": "r1" },
            }),
        },
      },
    );
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Como podemos ajudar?");
    expect(screen.getByText("Pergunta à Vorn sobre a app ou fala com a nossa equipa.")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Contactar a equipa por email ↗" }).getAttribute("href")).toMatch(
      /^mailto:/,
    );
    expect(document.querySelector(".vn-chips")).toBeNull();
    const input = screen.getByRole("textbox", { name: "Como podemos ajudar?" });
    fireEvent.change(input, { target: { value: "Como exporto uma conversa?" } });
    fireEvent.click(screen.getByRole("button", { name: "Enviar" }));
    await waitFor(() => expect(service.calls("POST", "/api/chat")).toHaveLength(1));
    expect(service.calls("POST", "/api/chat")[0]?.body).toEqual({
      content: [{ type: "text", text: "Como exporto uma conversa?" }],
      profile: "balanced",
      reasoning: "off",
    });
  });

  it("work mode starts a task from the start site and opens its conversation", async () => {
    const taskMessage = message("m9", "assistant", "", {
      conversationId: "c9",
      content: [{ type: "text", text: "", workTaskId: "t9" }],
    });
    const { platform } = renderScreen(
      { initialMode: "work" },
      {
        routes: {
          "POST /api/work/tasks": () => json({ id: "t9", status: "queued", conversationId: "c9" }),
          "GET /api/conversations/c9": () =>
            json({ conversation: { id: "c9", title: "Mesa" }, messages: [taskMessage] }),
        },
      },
    );
    expect(screen.getByText("Pede aqui. Acompanha e aprova na conversa.")).toBeTruthy();
    const input = screen.getByRole<HTMLTextAreaElement>("textbox", {
      name: "Descreve o que queres feito, com o site https://…",
    });
    fireEvent.change(input, { target: { value: "Reserva uma mesa em https://exemplo.pt e https://outro.pt." } });
    fireEvent.click(screen.getByRole("button", { name: "Enviar" }));
    await waitFor(() => expect(useChatStore.getState().conversationId).toBe("c9"));
    expect(service.calls("POST", "/api/work/tasks")[0]?.body).toEqual({
      goal: "Reserva uma mesa em https://exemplo.pt e https://outro.pt.",
      url: "https://exemplo.pt",
      sites: ["https://outro.pt"],
      brand: "tiska",
      requestId: expect.any(String) as unknown,
      chat: true,
    });
    expect(platform.replaceUrl).toHaveBeenCalledWith("/chat/c9");
    expect(service.calls("POST", "/api/chat")).toEqual([]);
  });

  it("follows a later change of the route's mode", () => {
    const { rerenderWith, props } = renderScreen({ initialMode: "help" });
    rerenderWith(<ChatScreen {...props} initialMode="chat" />);
    expect(screen.getByText("O que vamos criar hoje?")).toBeTruthy();
  });
});

describe("ChatScreen welcome view and keyboard", () => {
  it("a chip puts its prompt into the composer", () => {
    renderScreen();
    const chip = document.querySelector(".vn-chip") as HTMLButtonElement;
    fireEvent.click(chip);
    const input = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Escreve uma mensagem…" });
    expect(input.value.length).toBeGreaterThan(10);
    expect(document.activeElement).toBe(input);
  });

  it("a printable key on the page moves the focus to the composer; one typed in the sidebar search does not", () => {
    renderScreen();
    const input = screen.getByRole("textbox", { name: "Escreve uma mensagem…" });
    (document.activeElement as HTMLElement | null)?.blur();
    fireEvent.keyDown(document.body, { key: "a" });
    expect(document.activeElement).toBe(input);

    fireEvent.click(within(sidebar()).getByRole("button", { name: "Pesquisar" }));
    const search = screen.getByRole("searchbox", { name: "Procurar conversas" });
    fireEvent.keyDown(search, { key: "b" });
    expect(document.activeElement).toBe(search);
  });

  it("Ctrl+/ opens and closes the shortcut list, whose keys stay inside it; Ctrl+Shift+O starts a new conversation", () => {
    const { platform } = renderScreen(openConversation);
    fireEvent.keyDown(window, { key: "/", ctrlKey: true });
    const dialog = screen.getByRole("dialog", { name: "Atalhos de teclado" });
    expect(within(dialog).getAllByText(/./, { selector: ".vn-kbd" })).toHaveLength(11);
    fireEvent.keyDown(within(dialog).getByRole("button", { name: "Fechar" }), { key: "a" });
    expect(document.activeElement).toBe(within(dialog).getByRole("button", { name: "Fechar" }));
    fireEvent.keyDown(window, { key: "/", ctrlKey: true });
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.keyDown(window, { key: "O", ctrlKey: true, shiftKey: true });
    expect(useChatStore.getState().messages).toEqual([]);
    expect(platform.navigate).toHaveBeenCalledWith("/chat");
  });

  it("choosing another model resets the reasoning to off", async () => {
    renderScreen();
    fireEvent.click(screen.getByRole("button", { name: /^Modelo: Auto/ }));
    fireEvent.click(screen.getByRole("button", { name: "Alto" }));
    expect(screen.getByRole("button", { name: /^Modelo: Auto · Alto/ })).toBeTruthy();
    fireEvent.click(screen.getByRole("option", { name: /Modelo B/ }));
    expect(screen.getByRole("button", { name: /^Modelo: Modelo B · Desligado/ })).toBeTruthy();
  });
});

describe("ChatScreen groups", () => {
  it("a failed group delete brings back the group and its conversation", async () => {
    renderScreen({}, { routes: { "DELETE /api/groups/g1": () => failure(500) } });
    await within(sidebar()).findByText("Casa");
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Opções do grupo" }));
    const menu = screen.getByRole("menu", { name: "Opções do grupo" });
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar grupo" }));
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Apagar mesmo?" }));
    // Its conversation went back among the ungrouped ones meanwhile.
    expect(within(sidebar()).getByText("Receitas")).toBeTruthy();
    await waitFor(() => expect(toasts()).toEqual(["Não foi possível apagar o grupo."]));
    expect(within(sidebar()).queryByText("Receitas")).toBeNull();
    expect(within(sidebar()).getByRole("button", { name: /Casa/ })).toBeTruthy();
  });

  it("a failed group creation says so; a failed memory save restores the memory", async () => {
    renderScreen(openConversation, {
      routes: { "POST /api/groups": () => failure(500), "PATCH /api/groups/g1": () => failure(500) },
    });
    await within(sidebar()).findByText("Casa");
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Criar grupo" }));
    const field = screen.getByRole("textbox", { name: "Nome do novo grupo" });
    fireEvent.change(field, { target: { value: "Trabalho" } });
    fireEvent.blur(field);
    await waitFor(() => expect(toasts()).toEqual(["Não foi possível criar o grupo."]));

    fireEvent.click(within(sidebar()).getByRole("button", { name: "Opções do grupo" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Memória partilhada" }));
    const dialog = screen.getByRole("dialog", { name: "Memória partilhada" });
    expect(within(dialog).getByText("Memória de «Casa»")).toBeTruthy();
    const memory = within(dialog).getByRole<HTMLTextAreaElement>("textbox");
    expect(memory.value).toBe("Somos quatro.");
    fireEvent.change(memory, { target: { value: "Somos cinco." } });
    fireEvent.click(within(dialog).getByRole("button", { name: /Guardar/ }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(toasts()).toContain("Não foi possível guardar a memória do grupo."));
    expect(service.calls("PATCH", "/api/groups/g1").map((call) => call.body)).toEqual([{ memory: "Somos cinco." }]);
    fireEvent.click(within(sidebar()).getByRole("button", { name: "Opções do grupo" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Memória partilhada" }));
    expect(within(screen.getByRole("dialog")).getByRole<HTMLTextAreaElement>("textbox").value).toBe("Somos quatro.");
  });
});
