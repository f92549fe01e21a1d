import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetToasts } from "../foundation";
import { SettingsDialog, type SettingsDialogProps } from "./SettingsDialog";
import { fakeService, installDialogPolyfill, serverUrl, setNarrow, type FakeService } from "./testing/fakeService";

let service: FakeService;

beforeEach(() => {
  installDialogPolyfill();
  setNarrow(false);
  service = fakeService();
  vi.stubGlobal("fetch", service.fetch);
  service.on("GET /api/mcp", () => Response.json({ servers: [] }));
  service.on("GET /api/mcp/catalogo", () =>
    Response.json({
      itens: [
        {
          id: "notas",
          titulo: "Notas",
          dominio: "notas.exemplo",
          categoria: "conhecimento",
          autenticacao: "chave",
          curado: false,
          url: "https://notas.exemplo/mcp",
        },
      ],
    }),
  );
  service.on("GET /api/work/preferences", () => Response.json({ modoAprovacao: "manual", notificar: true, sites: [] }));
  service.on("GET /api/work/saved-sessions", () => Response.json({ sessions: [] }));
});

afterEach(() => {
  vi.unstubAllGlobals();
  resetToasts();
  localStorage.clear();
});

function props(overrides: Partial<SettingsDialogProps> = {}): SettingsDialogProps {
  return {
    open: true,
    section: "mcp",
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

describe("Ligações", () => {
  it("puts the connect dialog inside the settings dialog, and Escape closes only the connect dialog", async () => {
    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "precisa-de-chave", cabecalho: "K" }));
    const onClose = vi.fn();
    render(<SettingsDialog {...props({ onClose })} />);
    fireEvent.click(await screen.findByRole("button", { name: "Ligar Notas" }));
    const modal = await screen.findByRole("dialog", { name: "Ligar Notas" });
    expect(dialog().contains(modal)).toBe(true);
    expect(modal.closest(".vn-lig")).toBeNull();
    const escape = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    act(() => {
      document.activeElement?.dispatchEvent(escape);
    });
    expect(escape.defaultPrevented).toBe(true);
    expect(screen.queryByRole("dialog", { name: "Ligar Notas" })).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });

  it("never signs out on a 401 of the gallery, and keeps its lists across closing and reopening", async () => {
    service.on("GET /api/mcp", () => new Response(null, { status: 401 }));
    const onUnauthorized = vi.fn();
    const { rerender } = render(<SettingsDialog {...props({ onUnauthorized })} />);
    await screen.findByText("Não foi possível carregar as Ligações.");
    service.on("GET /api/mcp", () => Response.json({ servers: [] }));
    fireEvent.click(screen.getByRole("button", { name: "Tentar outra vez" }));
    await screen.findByText("Explorar serviços");
    rerender(<SettingsDialog {...props({ onUnauthorized, open: false })} />);
    rerender(<SettingsDialog {...props({ onUnauthorized })} />);
    expect(screen.getByText("Explorar serviços")).toBeTruthy();
    expect(service.count("GET /api/mcp/catalogo")).toBe(2);
    expect(onUnauthorized).not.toHaveBeenCalled();
  });
});

describe("the task and account sections", () => {
  it("mounts the VornWork preferences and the saved sessions with the dialog's own client", async () => {
    render(<SettingsDialog {...props({ section: "vornwork" })} />);
    await screen.findByRole("radiogroup", { name: "Modo de aprovação" });
    expect(document.querySelector('[data-definicao="vornwork.sessoes"] .vn-work-sessions')).toBeTruthy();
    await screen.findByText("Ainda não guardaste nenhuma sessão.");
    for (const route of ["/api/work/preferences", "/api/work/saved-sessions"]) {
      const request = service.requests.find((entry) => entry.path === route)!;
      expect(request.headers.get("x-vorn-client")).toMatch(/^vadivari-desktop\//);
      expect(request.headers.get("authorization")).toBe("Bearer token-1");
    }
  });

  it("mounts the phone notices alone in Notificações", async () => {
    render(<SettingsDialog {...props({ section: "notifications" })} />);
    await screen.findByRole("switch", { name: /Avisos do VornWork no telemóvel/ });
    expect(screen.queryByRole("radiogroup")).toBeNull();
  });

  it("puts the password and the deletion under the account's rows", async () => {
    render(<SettingsDialog {...props({ section: "account", hasPassword: false })} />);
    expect(screen.getByText("Definir uma palavra-passe")).toBeTruthy();
    expect(document.querySelector('[data-definicao="account.apagar-conta"]')).toBeTruthy();
    await waitFor(() => expect(service.count("GET /api/settings")).toBe(1));
  });
});

describe("each section its own block", () => {
  // The two sections that show the VornWork preferences panel: how each reads the record, what it reads once the
  // service has changed the record, and how it makes a change.
  const shared = {
    vornwork: {
      label: "VornWork",
      fresh: "automatico",
      shown: async () =>
        (await screen.findByRole<HTMLInputElement>("radio", { name: /^Automático/ })).checked ? "automatico" : "manual",
      change: () => fireEvent.click(screen.getByRole("radio", { name: /^Automático/ })),
    },
    notifications: {
      label: "Notificações",
      fresh: "calado",
      shown: async () =>
        (await screen.findByRole<HTMLInputElement>("switch", { name: /Avisos do VornWork no telemóvel/ })).checked
          ? "avisa"
          : "calado",
      change: () => fireEvent.click(screen.getByRole("switch", { name: /Avisos do VornWork no telemóvel/ })),
    },
  };
  type Shared = keyof typeof shared;
  const saveFailed = "Não foi possível guardar.";
  const preferences = () => service.count("GET /api/work/preferences");

  let record: { modoAprovacao: string; notificar: boolean; sites: [] };
  beforeEach(() => {
    record = { modoAprovacao: "manual", notificar: true, sites: [] };
    service.on("GET /api/work/preferences", () => Response.json(record));
  });

  it.each<[Shared, Shared]>([
    ["vornwork", "notifications"],
    ["notifications", "vornwork"],
  ])(
    "going %s → %s → back loads again, shows the service's new record and leaves the old error behind",
    async (from, to) => {
      service.on("PATCH /api/work/preferences", () => new Response(null, { status: 500 }));
      render(<SettingsDialog {...props({ section: from })} />);
      await shared[from].shown();
      shared[from].change();
      await screen.findByText(saveFailed);
      expect(preferences()).toBe(1);

      record = { modoAprovacao: "automatico", notificar: false, sites: [] };
      fireEvent.click(screen.getByRole("button", { name: shared[to].label }));
      expect(await shared[to].shown()).toBe(shared[to].fresh);
      expect(preferences()).toBe(2);
      expect(screen.queryByText(saveFailed)).toBeNull();

      fireEvent.click(screen.getByRole("button", { name: shared[from].label }));
      await waitFor(() => expect(preferences()).toBe(3));
      await waitFor(async () => expect(await shared[from].shown()).toBe(shared[from].fresh));
      expect(screen.queryByText(saveFailed)).toBeNull();
    },
  );

  it.each<[string, Shared, number]>([
    ["the same section keeps its block", "notifications", 1],
    ["another section mounts its own", "vornwork", 2],
  ])("closing on Notificações and reopening: %s", async (_name, reopenOn, loads) => {
    service.on("PATCH /api/work/preferences", () => new Response(null, { status: 500 }));
    // The same callbacks throughout, as the app root hands them: a new sign-out callback would make a new client.
    const first = props({ section: "notifications" });
    const { rerender } = render(<SettingsDialog {...first} />);
    await shared.notifications.shown();
    shared.notifications.change();
    await screen.findByText(saveFailed);
    rerender(<SettingsDialog {...first} open={false} />);
    rerender(<SettingsDialog {...first} section={reopenOn} />);
    await shared[reopenOn].shown();
    await waitFor(() => expect(preferences()).toBe(loads));
    expect(screen.queryByText(saveFailed) !== null).toBe(reopenOn === "notifications");
  });
});
