import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SettingsDialog, type SettingsDialogProps } from "./SettingsDialog";
import { fakeService, installDialogPolyfill, serverUrl, setNarrow, type FakeService } from "./testing/fakeService";

let service: FakeService;

beforeEach(() => {
  installDialogPolyfill();
  setNarrow(false);
  service = fakeService();
  vi.stubGlobal("fetch", service.fetch);
});

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

const firstLoad = [
  "GET /api/settings",
  "GET /api/usage?period=month",
  "GET /api/account/connections",
  "GET /api/models",
];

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

function dialog(): HTMLDialogElement {
  return document.querySelector("dialog.vn-preferences-dialog")!;
}

async function loaded() {
  await screen.findByLabelText(/Sobre ti/);
}

describe("opening and closing", () => {
  it("opens modally on the asked-for section, with its heading and the version in the footer", async () => {
    render(<SettingsDialog {...props({ section: "appearance" })} />);
    expect(dialog().open).toBe(true);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Aparência");
    expect(screen.getByText("Faz deste espaço o teu espaço.")).toBeTruthy();
    expect(screen.getByRole("button", { name: /Aparência/ }).getAttribute("aria-current")).toBe("page");
    expect(document.querySelector(".vn-preferences-footer")?.textContent).toBe("VadiVari 0.5.8");
    await waitFor(() => expect(service.count("GET /api/settings")).toBe(1));
  });

  it.each([
    ["Escape", () => fireEvent(dialog(), new Event("cancel", { cancelable: true }))],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Fechar definições" }))],
    ["a click on the backdrop", () => fireEvent.click(dialog(), { clientX: -5, clientY: -5 })],
  ])("closes through %s", (_name, act) => {
    const onClose = vi.fn();
    render(<SettingsDialog {...props({ onClose })} />);
    act();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("keeps the default of Escape away and stays open on a click inside its box", () => {
    const onClose = vi.fn();
    render(<SettingsDialog {...props({ onClose })} />);
    vi.spyOn(dialog(), "getBoundingClientRect").mockReturnValue(new DOMRect(0, 0, 800, 600));
    const cancel = new Event("cancel", { cancelable: true });
    dialog().dispatchEvent(cancel);
    expect(cancel.defaultPrevented).toBe(true);
    onClose.mockClear();
    fireEvent.click(dialog(), { clientX: 10, clientY: 10 });
    fireEvent.click(screen.getByRole("heading", { level: 2 }), { clientX: -5, clientY: -5 });
    expect(onClose).not.toHaveBeenCalled();
  });

  it("closes the element when open turns false, and loads only once across reopenings", async () => {
    const { rerender } = render(<SettingsDialog {...props()} />);
    await loaded();
    fireEvent.change(screen.getByLabelText("Procurar nas definições"), { target: { value: "tema" } });
    rerender(<SettingsDialog {...props({ open: false })} />);
    expect(dialog().open).toBe(false);
    rerender(<SettingsDialog {...props({ open: true, section: "usage" })} />);
    expect(dialog().open).toBe(true);
    expect(screen.getByLabelText<HTMLInputElement>("Procurar nas definições").value).toBe("");
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Utilização");
    for (const route of firstLoad) expect(service.count(route)).toBe(1);
  });

  it("follows a new section while open", () => {
    const { rerender } = render(<SettingsDialog {...props()} />);
    rerender(<SettingsDialog {...props({ section: "about" })} />);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Ajuda e informação");
  });

  it("loads nothing until the first opening", () => {
    render(<SettingsDialog {...props({ open: false })} />);
    expect(service.requests).toEqual([]);
  });
});

describe("the section list", () => {
  it("filters by the folded search and shows the group heading once", () => {
    render(<SettingsDialog {...props()} />);
    const nav = screen.getByRole("navigation", { name: "Secções das definições" });
    fireEvent.change(screen.getByLabelText("Procurar nas definições"), { target: { value: "conta" } });
    expect(Array.from(nav.children).map((child) => child.textContent)).toEqual([
      "A tua conta",
      "Conta",
      "Segurança",
      "Utilização",
      "Os teus dados",
    ]);
    fireEvent.change(screen.getByLabelText("Procurar nas definições"), { target: { value: "xyz" } });
    expect(within(nav).getByRole("status").textContent).toBe("Sem resultados. Experimenta “tema”, “conta” ou “dados”.");
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Perfil");
  });

  it("changes section on a click and clears the status line", async () => {
    render(<SettingsDialog {...props({ section: "usage" })} />);
    await screen.findByText("Tokens de entrada");
    fireEvent.click(screen.getByRole("button", { name: "Atualizar" }));
    await screen.findByText("Utilização atualizada.");
    fireEvent.click(screen.getByRole("button", { name: /Esta aplicação/ }));
    expect(screen.queryByText("Utilização atualizada.")).toBeNull();
    expect(screen.getByText("O VadiVari para Mac e Windows.")).toBeTruthy();
  });
});

describe("narrow windows", () => {
  it("shows the list first, then the section with the focus on the back button, then the list again", () => {
    setNarrow(true);
    render(<SettingsDialog {...props({ section: "data" })} />);
    const layout = document.querySelector(".vn-preferences-layout")!;
    expect(layout.getAttribute("data-mobile-detail")).toBe("false");
    expect(document.activeElement?.textContent).toBe("Os teus dados");
    fireEvent.click(screen.getByRole("button", { name: /Aparência/ }));
    expect(layout.getAttribute("data-mobile-detail")).toBe("true");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Voltar às definições" }));
    fireEvent.click(screen.getByRole("button", { name: "Voltar às definições" }));
    expect(layout.getAttribute("data-mobile-detail")).toBe("false");
    expect(document.activeElement?.textContent).toBe("Aparência");
  });

  it("starts every opening on the list", () => {
    setNarrow(true);
    const { rerender } = render(<SettingsDialog {...props()} />);
    fireEvent.click(screen.getByRole("button", { name: /Conta$/ }));
    rerender(<SettingsDialog {...props({ open: false })} />);
    rerender(<SettingsDialog {...props()} />);
    expect(document.querySelector(".vn-preferences-layout")?.getAttribute("data-mobile-detail")).toBe("false");
  });
});

describe("the account load", () => {
  it("signs out once when every request answers 401", async () => {
    for (const route of firstLoad) service.on(route, () => new Response(null, { status: 401 }));
    const onUnauthorized = vi.fn();
    render(<SettingsDialog {...props({ onUnauthorized })} />);
    await screen.findByRole("alert");
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
  });

  it("drops answers that come after the dialog is gone", async () => {
    const release = service.hold("GET /api/settings");
    const onUnauthorized = vi.fn();
    const { unmount } = render(<SettingsDialog {...props({ onUnauthorized })} />);
    unmount();
    await act(async () => release(new Response(null, { status: 401 })));
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("drops the answers of the old token when the token changes", async () => {
    const release = service.hold("GET /api/settings");
    const { rerender } = render(<SettingsDialog {...props()} />);
    rerender(<SettingsDialog {...props({ token: "token-2" })} />);
    await loaded();
    await act(async () =>
      release(
        Response.json({
          settings: {
            aboutUser: "de outra sessão",
            customInstructions: "",
            memoryEnabled: false,
            responseStyle: "normal",
          },
        }),
      ),
    );
    expect(screen.getByLabelText<HTMLTextAreaElement>(/Sobre ti/).value).toBe("Sou engenheira.");
    expect(
      service.requests.filter((request) => request.path === "/api/settings").map((r) => r.headers.get("authorization")),
    ).toEqual(["Bearer token-1", "Bearer token-2"]);
  });

  it.each([
    ["a refusal", () => new Response(null, { status: 500 })],
    ["an answer without the record", () => Response.json({ nada: true })],
    ["a body that is not JSON", () => new Response("<html>", { status: 200 })],
    ["a network failure", () => Promise.reject(new TypeError("Failed to fetch"))],
  ])("shows the load-error block after %s, in every section, and retries all four", async (_name, answer) => {
    service.on("GET /api/settings", answer);
    render(<SettingsDialog {...props()} />);
    const block = await screen.findByRole("alert");
    expect(block.textContent).toContain("Não foi possível carregar as preferências da conta.");
    expect(screen.queryByLabelText(/Sobre ti/)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: /Personalização/ }));
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível carregar as preferências da conta.");
    service.on("GET /api/settings", () => Response.json({ settings: { aboutUser: "ok" } }));
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    await screen.findByLabelText(/Instruções personalizadas/);
    for (const route of firstLoad) expect(service.count(route)).toBe(2);
    expect(screen.queryByText("Não foi possível carregar as preferências da conta.")).toBeNull();
  });

  it("says it is loading while the settings request runs", async () => {
    const release = service.hold("GET /api/settings");
    render(<SettingsDialog {...props()} />);
    expect(screen.getByText("A carregar as preferências da conta…")).toBeTruthy();
    await act(async () => release(Response.json({ settings: {} })));
    expect(screen.queryByText("A carregar as preferências da conta…")).toBeNull();
  });
});

describe("saving the texts", () => {
  const settingsAnswer = (aboutUser: string) =>
    Response.json({ settings: { aboutUser, customInstructions: "", memoryEnabled: true, responseStyle: "normal" } });

  it("shows the save bar in every section until discarded", async () => {
    render(<SettingsDialog {...props()} />);
    await loaded();
    expect(document.querySelector(".vn-preferences-savebar")).toBeNull();
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: "Novo texto" } });
    expect(screen.getByText("10 / 2 000")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Os teus dados/ }));
    expect(screen.getByText("Alterações por guardar")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Perfil/ }));
    expect(screen.getByLabelText<HTMLTextAreaElement>(/Sobre ti/).value).toBe("Novo texto");
    fireEvent.click(screen.getByRole("button", { name: "Descartar" }));
    expect(screen.getByLabelText<HTMLTextAreaElement>(/Sobre ti/).value).toBe("Sou engenheira.");
    expect(document.querySelector(".vn-preferences-savebar")).toBeNull();
  });

  it("sends both drafts as a partial PATCH and confirms", async () => {
    service.on("PATCH /api/settings", () => settingsAnswer("Novo texto"));
    render(<SettingsDialog {...props()} />);
    await loaded();
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: "Novo texto" } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(screen.getByRole("button", { name: "A guardar…" })).toHaveProperty("disabled", true);
    await screen.findByText("Alterações guardadas na tua conta.");
    const patch = service.requests.find((request) => request.method === "PATCH")!;
    expect(patch.body).toEqual({ aboutUser: "Novo texto", customInstructions: "" });
    expect(patch.headers.get("content-type")).toBe("application/json");
    expect(patch.headers.get("authorization")).toBe("Bearer token-1");
    expect(document.querySelector(".vn-preferences-savebar")).toBeNull();
  });

  it("keeps the bar when the service stored something else", async () => {
    service.on("PATCH /api/settings", () => settingsAnswer("Cortado"));
    render(<SettingsDialog {...props()} />);
    await loaded();
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: "Novo texto" } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    await screen.findByText("Alterações guardadas na tua conta.");
    expect(screen.getByText("Alterações por guardar")).toBeTruthy();
  });

  it.each([
    [
      "a refusal",
      () => new Response(null, { status: 500 }),
      "Não foi possível guardar. As tuas alterações continuam aqui.",
    ],
    [
      "a network failure",
      () => Promise.reject(new TypeError("Load failed")),
      "Não foi possível guardar. Tenta novamente.",
    ],
  ])("keeps the drafts after %s", async (_name, answer, message) => {
    service.on("PATCH /api/settings", answer);
    render(<SettingsDialog {...props()} />);
    await loaded();
    const long = "x".repeat(100_000);
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: long } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect((await screen.findByRole("alert")).textContent).toBe(message);
    expect(screen.getByLabelText<HTMLTextAreaElement>(/Sobre ti/).value).toBe(long);
    expect(screen.getByRole("button", { name: "Guardar" })).toHaveProperty("disabled", false);
  });

  it("signs out on a 401 without a status line", async () => {
    service.on("PATCH /api/settings", () => new Response(null, { status: 401 }));
    const onUnauthorized = vi.fn();
    render(<SettingsDialog {...props({ onUnauthorized })} />);
    await loaded();
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: "x" } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    await waitFor(() => expect(onUnauthorized).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText("Alterações guardadas na tua conta.")).toBeNull();
  });

  it("applies nothing of a save answered after the token changed", async () => {
    const release = service.hold("PATCH /api/settings");
    const { rerender } = render(<SettingsDialog {...props()} />);
    await loaded();
    fireEvent.change(screen.getByLabelText(/Sobre ti/), { target: { value: "Rascunho" } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    rerender(<SettingsDialog {...props({ token: "token-2" })} />);
    await waitFor(() => expect(service.count("GET /api/settings")).toBe(2));
    await act(async () => release(settingsAnswer("Rascunho")));
    expect(screen.queryByText("Alterações guardadas na tua conta.")).toBeNull();
  });
});
