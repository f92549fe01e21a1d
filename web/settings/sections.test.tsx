import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { lerModeloPadrao, guardarModeloPadrao } from "../chat";
import { codePreferencesKey } from "../code/codePreferences";
import { openUrl } from "../foundation";
import { SettingsDialog, type SettingsDialogProps } from "./SettingsDialog";
import { fakeService, installDialogPolyfill, serverUrl, setNarrow, type FakeService } from "./testing/fakeService";

vi.mock("../foundation", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../foundation")>()),
  openUrl: vi.fn(() => Promise.reject(new Error("Not allowed to open url"))),
}));

let service: FakeService;

beforeEach(() => {
  installDialogPolyfill();
  setNarrow(false);
  service = fakeService();
  vi.stubGlobal("fetch", service.fetch);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
  document.querySelectorAll(".vn-toast-x").forEach((button) => {
    (button as HTMLButtonElement).click();
  });
});

function props(overrides: Partial<SettingsDialogProps> = {}): SettingsDialogProps {
  return {
    open: true,
    section: "general",
    onClose: vi.fn(),
    serverUrl,
    token: "token-1",
    user: { name: "Ana Teste", email: "ana@exemplo.pt" },
    hasPassword: true,
    emailVerified: true,
    onUnauthorized: vi.fn(),
    onOpenWeb: vi.fn(),
    onOpenConversation: vi.fn(),
    ...overrides,
  };
}

const row = (definicao: string) => document.querySelector<HTMLElement>(`[data-definicao="${definicao}"]`)!;

async function choose(select: RegExp, option: string) {
  fireEvent.click(await screen.findByRole("button", { name: select }));
  fireEvent.click(screen.getByRole("option", { name: option }));
}

describe("Perfil", () => {
  it.each([
    [{ name: "Ana Teste", email: "ana@exemplo.pt" }, "Ana Teste", "AT"],
    [{ name: null, email: "joao.silva@exemplo.pt" }, "Sem nome definido", "JS"],
  ])("heads the section with the name and the initials", (user, title, initials) => {
    render(<SettingsDialog {...props({ user })} />);
    expect(row("general.cabecalho").querySelector("strong")?.textContent).toBe(title);
    expect(row("general.cabecalho").querySelector(".vn-profile-avatar")?.textContent).toBe(initials);
  });

  it("opens the activity on the site", () => {
    const onOpenWeb = vi.fn();
    render(<SettingsDialog {...props({ onOpenWeb })} />);
    fireEvent.click(within(row("general.atividade")).getByRole("button", { name: "Ver atividade" }));
    expect(onOpenWeb).toHaveBeenCalledWith("/profile");
  });
});

describe("Personalização", () => {
  it("sends the answer style alone and shows it only once the service answers", async () => {
    const release = service.hold("PATCH /api/settings");
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    await screen.findByLabelText(/Instruções personalizadas/);
    await choose(/^Estilo de resposta:/, "Detalhado");
    expect(screen.getByRole("button", { name: /^Estilo de resposta:/ }).getAttribute("aria-label")).toBe(
      "Estilo de resposta: Normal",
    );
    expect(service.requests.at(-1)?.body).toEqual({ responseStyle: "detailed" });
    await act(async () =>
      release(
        Response.json({
          settings: { aboutUser: "", customInstructions: "", memoryEnabled: true, responseStyle: "detailed" },
        }),
      ),
    );
    expect(screen.getByRole("button", { name: /^Estilo de resposta:/ }).getAttribute("aria-label")).toBe(
      "Estilo de resposta: Detalhado",
    );
  });

  it("keeps the memory switch as it was when the save fails", async () => {
    service.on("PATCH /api/settings", () => new Response(null, { status: 503 }));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    const toggle = await screen.findByRole("switch", { name: /Memória/ });
    await waitFor(() => expect(toggle).toHaveProperty("disabled", false));
    expect(toggle).toHaveProperty("checked", true);
    fireEvent.click(toggle);
    expect((await screen.findByRole("alert")).textContent).toBe(
      "Não foi possível guardar. As tuas alterações continuam aqui.",
    );
    expect(service.requests.at(-1)?.body).toEqual({ memoryEnabled: false });
    expect(toggle).toHaveProperty("checked", true);
  });

  it("disables the style and the memory switch without the settings record", async () => {
    service.on("GET /api/settings", () => new Response(null, { status: 500 }));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    await screen.findByText("Não foi possível carregar as preferências da conta.");
    expect(screen.getByRole("button", { name: /^Estilo de resposta:/ })).toHaveProperty("disabled", true);
    expect(screen.getByRole("switch", { name: /Memória/ })).toHaveProperty("disabled", true);
    expect(screen.queryByLabelText(/Instruções personalizadas/)).toBeNull();
  });

  it("offers the default models without the image model, and forgets the default on «O último que usei»", async () => {
    guardarModeloPadrao("ana@exemplo.pt", "auto");
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    await screen.findByLabelText(/Instruções personalizadas/);
    fireEvent.click(screen.getByRole("button", { name: "Modelo por omissão: Automático" }));
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
      "O último que usei",
      "Automático",
      "Orvan 2",
    ]);
    fireEvent.click(screen.getByRole("option", { name: "Orvan 2" }));
    expect(lerModeloPadrao("ana@exemplo.pt")).toBe("vorn/orvan-2");
    await choose(/^Modelo por omissão:/, "O último que usei");
    expect(lerModeloPadrao("ana@exemplo.pt")).toBeNull();
  });

  it("offers only the two fixed choices when the models failed", async () => {
    service.on("GET /api/models", () => new Response(null, { status: 500 }));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    await screen.findByLabelText(/Instruções personalizadas/);
    fireEvent.click(screen.getByRole("button", { name: /^Modelo por omissão:/ }));
    expect(screen.getAllByRole("option")).toHaveLength(2);
  });
});

describe("the memories", () => {
  const memories = (...texts: string[]) =>
    Response.json({ memories: texts.map((text, index) => ({ id: `m/${index}`, text })) });

  it("loads with no-store, and retries after a failure", async () => {
    service.on("GET /api/memories", () => new Response(null, { status: 500 }));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    const block = row("personalization.memorias");
    expect((await within(block).findByRole("alert")).textContent).toBe("Não foi possível carregar. Tentar outra vez");
    service.on("GET /api/memories", () => memories());
    fireEvent.click(within(block).getByRole("button", { name: "Tentar outra vez" }));
    await within(block).findByText("Ainda não aprendi nada — vai acontecendo naturalmente enquanto conversas.");
    expect(service.requests.filter((request) => request.path === "/api/memories").map((r) => r.cache)).toEqual([
      "no-store",
      "no-store",
    ]);
  });

  it("puts back only the memory whose forget failed, at its place", async () => {
    service.on("GET /api/memories", () => memories("um", "dois", "três"));
    const first = service.hold("DELETE /api/memories/m%2F0");
    service.on("DELETE /api/memories/m%2F1", new Response(null, { status: 204 }));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    fireEvent.click(await screen.findByRole("button", { name: "Esquecer: um" }));
    fireEvent.click(screen.getByRole("button", { name: "Esquecer: dois" }));
    const texts = () =>
      Array.from(row("personalization.memorias").querySelectorAll(".vn-def-lista-texto")).map((e) => e.textContent);
    expect(texts()).toEqual(["três"]);
    await act(async () => first(new Response(null, { status: 500 })));
    await waitFor(() => expect(texts()).toEqual(["um", "três"]));
    expect(await screen.findByText("Não foi possível esquecer essa memória.")).toBeTruthy();
  });

  it("asks before forgetting all; cancelling changes nothing, a failure puts the list back", async () => {
    service.on("GET /api/memories", () => memories("um", "dois"));
    const release = service.hold("DELETE /api/memories");
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    const block = row("personalization.memorias");
    fireEvent.click(await within(block).findByRole("button", { name: "Esquecer tudo" }));
    expect(block.textContent).toContain("Esquecer as 2 memórias?");
    fireEvent.click(within(block).getByRole("button", { name: "Cancelar" }));
    expect(service.count("DELETE /api/memories")).toBe(0);
    fireEvent.click(within(block).getByRole("button", { name: "Esquecer tudo" }));
    fireEvent.click(within(block).getByRole("button", { name: "Esquecer tudo" }));
    expect(within(block).getByText(/Ainda não aprendi nada/)).toBeTruthy();
    await act(async () => release(new Response(null, { status: 500 })));
    await waitFor(() => expect(within(block).getAllByRole("listitem")).toHaveLength(2));
    expect(await screen.findByText("Não foi possível esquecer tudo.")).toBeTruthy();
  });

  it("shows a list of 5 000 memories", async () => {
    service.on("GET /api/memories", () => memories(...Array.from({ length: 5000 }, (_, index) => `facto ${index}`)));
    render(<SettingsDialog {...props({ section: "personalization" })} />);
    await waitFor(() => expect(row("personalization.memorias").querySelectorAll("li")).toHaveLength(5000), {
      timeout: 60_000,
    });
    const last = row("personalization.memorias").querySelector("li:last-child button");
    expect(last?.getAttribute("aria-label")).toBe("Esquecer: facto 4999");
  }, 90_000);
});

describe("Aparência", () => {
  it("applies a display preference to the document at once", async () => {
    render(<SettingsDialog {...props({ section: "appearance" })} />);
    await choose(/^Tipo de letra:/, "Monoespaçada");
    expect(document.documentElement.getAttribute("data-chat-font")).toBe("mono");
    fireEvent.click(screen.getByRole("switch", { name: /Reduzir movimento/ }));
    expect(document.documentElement.getAttribute("data-reduce-motion")).toBe("true");
    expect(screen.getByRole("switch", { name: /Reduzir movimento/ })).toHaveProperty("checked", true);
    expect(within(row("appearance.tema")).getByRole("radiogroup", { name: "Aparência da aplicação" })).toBeTruthy();
  });
});

describe("Conta", () => {
  it.each([
    [
      "a list",
      () => Response.json({ providers: [{ provider: "google", connected: true }, { provider: "gitlab" }] }),
      "GoogleLigadagitlabNão ligada",
    ],
    ["an empty list", () => Response.json({ providers: [] }), "Nenhuma forma de entrar além do email."],
    ["a failure", () => new Response(null, { status: 500 }), "Não foi possível consultar as contas ligadas."],
  ])("shows the linked accounts after %s", async (_name, answer, text) => {
    service.on("GET /api/account/connections", answer);
    render(<SettingsDialog {...props({ section: "account", emailVerified: false })} />);
    await waitFor(() => expect(row("account.contas-ligadas").textContent).toContain(text));
    expect(row("account.email").textContent).toContain("Por verificar");
  });
});

describe("Segurança", () => {
  const value = (definicao: string) => row(definicao).querySelector(".vn-preference-value")?.textContent;

  it("counts what the two answers hold", async () => {
    render(<SettingsDialog {...props({ section: "seguranca" })} />);
    await waitFor(() => expect(value("seguranca.sessoes")).toBe("5 sessões ›"));
    expect(value("seguranca.dois-passos")).toBe("Ativa · 1 método ›");
    expect(value("seguranca.dispositivos")).toBe("Nenhum ›");
    expect(value("seguranca.chaves-api")).toBe("Nenhuma ›");
    expect(value("seguranca.apps")).toBe("1 aplicação ›");
  });

  it("shows dashes for a failed status and still leads to the site", async () => {
    service.on("GET /api/seguranca", () => new Response(null, { status: 401 }));
    const onOpenWeb = vi.fn();
    const onUnauthorized = vi.fn();
    render(<SettingsDialog {...props({ section: "seguranca", onOpenWeb, onUnauthorized })} />);
    await waitFor(() => expect(value("seguranca.dois-passos")).toBe("— ›"));
    expect(value("seguranca.dispositivos")).toBe("— ›");
    expect(value("seguranca.sessoes")).toBe("5 sessões ›");
    fireEvent.click(row("seguranca.dispositivos"));
    expect(onOpenWeb).toHaveBeenCalledWith("/settings#seguranca");
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("shows the last visit's counts until the new ones are there", async () => {
    render(<SettingsDialog {...props({ section: "seguranca" })} />);
    await waitFor(() => expect(value("seguranca.sessoes")).toBe("5 sessões ›"));
    fireEvent.click(screen.getByRole("button", { name: /Utilização/ }));
    const release = service.hold("GET /api/seguranca/sessoes");
    fireEvent.click(screen.getByRole("button", { name: /Segurança/ }));
    expect(value("seguranca.sessoes")).toBe("5 sessões ›");
    await act(async () => release(Response.json({ sessoes: [1], aparelhos: [] })));
    await waitFor(() => expect(value("seguranca.sessoes")).toBe("1 sessão ›"));
  });

  it("drops answers that come after the section was left", async () => {
    const release = service.hold("GET /api/seguranca");
    render(<SettingsDialog {...props({ section: "seguranca" })} />);
    fireEvent.click(screen.getByRole("button", { name: /Utilização/ }));
    await act(async () => release(Response.json({ ativo: true })));
    fireEvent.click(screen.getByRole("button", { name: /Segurança/ }));
    expect(value("seguranca.dois-passos")).toBe("… ›");
    await waitFor(() => expect(value("seguranca.dois-passos")).toBe("Ativa · 1 método ›"));
  });
});

describe("Utilização", () => {
  it("refreshes the figures, signs out on a 401 and keeps them on a failure", async () => {
    const onUnauthorized = vi.fn();
    render(<SettingsDialog {...props({ section: "usage", onUnauthorized })} />);
    await screen.findByText("Tokens de entrada");
    const usage = row("usage.consumo");
    expect(usage.textContent).toContain(new Intl.NumberFormat("pt-PT").format(1200));
    service.on("GET /api/usage?period=month", () => new Response(null, { status: 500 }));
    fireEvent.click(screen.getByRole("button", { name: "Atualizar" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível atualizar. Tenta novamente.");
    expect(usage.textContent).toContain(new Intl.NumberFormat("pt-PT").format(1200));
    service.on("GET /api/usage?period=month", () => new Response(null, { status: 401 }));
    fireEvent.click(screen.getByRole("button", { name: "Atualizar" }));
    await waitFor(() => expect(onUnauthorized).toHaveBeenCalledTimes(1));
  });

  it("says the usage is unavailable without a summary", async () => {
    service.on("GET /api/usage?period=month", () => Response.json({ summary: "nada" }));
    render(<SettingsDialog {...props({ section: "usage" })} />);
    await waitFor(() => expect(service.count("GET /api/usage?period=month")).toBe(1));
    expect(screen.getByText("O consumo está indisponível neste momento. Tenta novamente.")).toBeTruthy();
  });
});

describe("Os teus dados", () => {
  const archived = () =>
    Response.json({
      conversations: [
        { id: "c/1", title: "" },
        { id: "c2", title: "Plano" },
      ],
    });

  it("opens an archived conversation after closing the dialog", async () => {
    service.on("GET /api/conversations?archived=true", archived);
    const onClose = vi.fn();
    const onOpenConversation = vi.fn();
    render(<SettingsDialog {...props({ section: "data", onClose, onOpenConversation })} />);
    fireEvent.click(await screen.findByRole("button", { name: "Sem título" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onOpenConversation).toHaveBeenCalledWith("c/1");
  });

  it("brings one back, tells the app, and reports a refusal", async () => {
    service.on("GET /api/conversations?archived=true", archived);
    service.on("PATCH /api/conversations/c%2F1", () => new Response(null, { status: 204 }));
    service.on("PATCH /api/conversations/c2", () => new Response(null, { status: 500 }));
    const onConversationsChanged = vi.fn();
    render(<SettingsDialog {...props({ section: "data", onConversationsChanged })} />);
    await screen.findByRole("button", { name: "Plano" });
    const [first, second] = screen.getAllByRole("button", { name: "Desarquivar" });
    fireEvent.click(first!);
    await screen.findByText("Conversa de volta à lista.");
    expect(screen.queryByRole("button", { name: "Sem título" })).toBeNull();
    expect(service.requests.find((r) => r.path === "/api/conversations/c%2F1")?.body).toEqual({ archived: false });
    expect(onConversationsChanged).toHaveBeenCalledTimes(1);
    fireEvent.click(second!);
    await screen.findByText("Não foi possível desarquivar. Tenta outra vez.");
    expect(screen.getByRole("button", { name: "Plano" })).toBeTruthy();
    expect(onConversationsChanged).toHaveBeenCalledTimes(1);
  });

  it("shows the error note with a retry when the archive fails to load", async () => {
    service.on("GET /api/conversations?archived=true", () => new Response("x", { status: 502 }));
    render(<SettingsDialog {...props({ section: "data" })} />);
    const block = row("data.arquivadas");
    await within(block).findByRole("alert");
    service.on("GET /api/conversations?archived=true", () => Response.json({ conversations: [] }));
    fireEvent.click(within(block).getByRole("button", { name: "Tentar outra vez" }));
    await within(block).findByText("Nenhuma conversa arquivada.");
  });

  it.each([
    ["apagar", false],
    ["APAGAR.", false],
    ["APA GAR", false],
    ["  APAGAR  ", true],
    ["APAGAR", true],
  ])("enables «Apagar tudo» for %j: %s", (typed, enabled) => {
    render(<SettingsDialog {...props({ section: "data" })} />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar…" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Escreve APAGAR para confirmar" }), {
      target: { value: typed },
    });
    expect(screen.getByRole("button", { name: "Apagar tudo" })).toHaveProperty("disabled", !enabled);
  });

  it.each([
    [0, "0 conversas apagadas."],
    [1, "1 conversa apagada."],
    [7, "7 conversas apagadas."],
  ])("deletes everything and counts %i", async (deleted, message) => {
    service.on("DELETE /api/conversations", () => Response.json({ deleted }));
    render(<SettingsDialog {...props({ section: "data" })} />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar…" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Escreve APAGAR para confirmar" }), {
      target: { value: "APAGAR" },
    });
    fireEvent.click(screen.getByRole("button", { name: "Apagar tudo" }));
    await screen.findByText(message);
    expect(service.requests.at(-1)?.body).toEqual({ confirm: "APAGAR" });
    expect(screen.getByRole("button", { name: "Apagar…" })).toBeTruthy();
  });

  it("keeps the confirmation open after a refusal, and keeps the text on «Cancelar»", async () => {
    service.on("DELETE /api/conversations", () => new Response(null, { status: 500 }));
    render(<SettingsDialog {...props({ section: "data" })} />);
    fireEvent.click(screen.getByRole("button", { name: "Apagar…" }));
    const input = screen.getByRole("textbox", { name: "Escreve APAGAR para confirmar" });
    expect(document.activeElement).toBe(input);
    fireEvent.change(input, { target: { value: "APAGAR" } });
    fireEvent.click(screen.getByRole("button", { name: "Apagar tudo" }));
    await screen.findByText("Não foi possível apagar. Tenta outra vez.");
    expect(screen.getByRole("button", { name: "Apagar tudo" })).toHaveProperty("disabled", false);
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    fireEvent.click(screen.getByRole("button", { name: "Apagar…" }));
    expect(screen.getByRole("textbox", { name: "Escreve APAGAR para confirmar" })).toHaveProperty("value", "APAGAR");
  });
});

describe("Ajuda e informação", () => {
  it("sends the mail through the opener, the pages through the site, and names the version", async () => {
    const onOpenWeb = vi.fn();
    render(<SettingsDialog {...props({ section: "about", onOpenWeb })} />);
    fireEvent.click(row("about.sugestao"));
    await waitFor(() => expect(openUrl).toHaveBeenCalledTimes(1));
    expect(vi.mocked(openUrl).mock.calls[0]?.[0]).toMatch(/^mailto:[^?]+\?subject=Sugest%C3%A3o%20VadiVari$/);
    fireEvent.click(row("about.ajuda"));
    fireEvent.click(within(row("about.legal")).getByRole("button", { name: "Termos" }));
    fireEvent.click(within(row("about.legal")).getByRole("button", { name: "Privacidade" }));
    expect(onOpenWeb.mock.calls).toEqual([["/help"], ["/termos"], ["/privacidade"]]);
    expect(row("about.versao").querySelector("code")?.textContent).toMatch(/ 0\.5\.8$/);
  });
});

describe("Esta aplicação", () => {
  it("starts from the defaults and stores the whole record", async () => {
    render(<SettingsDialog {...props({ section: "app" })} />);
    expect(screen.getByRole("button", { name: "Modelo inicial: Vorn Orvan 1" })).toBeTruthy();
    await choose(/^Nível de raciocínio:/, "Máximo");
    expect(JSON.parse(localStorage.getItem(codePreferencesKey) ?? "null")).toEqual({ brand: "orvan", effort: "max" });
    expect(screen.getByText("Preferência guardada. Aplicada quando voltares a abrir o Code.")).toBeTruthy();
  });

  it("keeps the old value when the device refuses to store it", async () => {
    localStorage.setItem(codePreferencesKey, JSON.stringify({ brand: "zell", effort: "nope" }));
    render(<SettingsDialog {...props({ section: "app" })} />);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    await choose(/^Modelo inicial:/, "Vorn Tiska 1");
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível guardar neste dispositivo.");
    expect(screen.getByRole("button", { name: "Modelo inicial: Vorn Zell 2" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Nível de raciocínio: Equilibrado" })).toBeTruthy();
  });

  it("lists the shortcuts and what closing the window does", () => {
    render(<SettingsDialog {...props({ section: "app" })} />);
    expect(row("app.atalhos").textContent).toContain("Abrir definições⌘ / Ctrl + ,");
    expect(row("app.janela").textContent).toContain("Continua aberta");
    expect(row("app.atualizacoes").textContent).toContain("Tens a 0.5.8.");
  });
});
