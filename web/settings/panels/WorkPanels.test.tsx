import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DesktopApiClient, TransportProvider } from "../../foundation";
import { fakeService, serverUrl, type FakeService } from "../testing/fakeService";
import { SavedSessionsList } from "./SavedSessionsList";
import { WorkPreferencesPanel } from "./WorkPreferencesPanel";

let service: FakeService;
let client: DesktopApiClient;
let onUnauthorized: ReturnType<typeof vi.fn<() => void>>;

const record = {
  modoAprovacao: "manual",
  notificar: false,
  sites: [{ origem: "https://loja.exemplo" }],
  ferramentas: [{ servidor: "s1", servidorNome: "Notas", ferramenta: "criar_nota" }],
};

beforeEach(() => {
  service = fakeService();
  vi.stubGlobal("fetch", service.fetch);
  onUnauthorized = vi.fn<() => void>();
  client = new DesktopApiClient(serverUrl, "token-1", onUnauthorized);
  service.on("GET /api/work/preferences", () => Response.json(record));
});

function withClient(children: ReactNode) {
  return render(<TransportProvider transport={client}>{children}</TransportProvider>);
}

describe("WorkPreferencesPanel", () => {
  it("loads with the client's headers and shows the record, planning on when absent", async () => {
    withClient(<WorkPreferencesPanel />);
    expect(screen.getByText("A carregar…")).toBeTruthy();
    const manual = await screen.findByRole<HTMLInputElement>("radio", { name: /Manual/ });
    expect(manual.checked).toBe(true);
    expect(screen.getByRole<HTMLInputElement>("switch", { name: /Planear antes de agir/ }).checked).toBe(true);
    expect(screen.getByText("loja.exemplo")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Revogar https://loja.exemplo" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Revogar Notas criar_nota" })).toBeTruthy();
    const request = service.requests[0]!;
    expect(request.headers.get("authorization")).toBe("Bearer token-1");
    expect(request.headers.get("x-vorn-client")).toMatch(/^vadivari-desktop\/0\.5\.8 /);
    expect(request.cache).toBe("no-store");
  });

  it("sends one key per change, waits with every control disabled, and shows the service's answer", async () => {
    const release = service.hold("PATCH /api/work/preferences");
    withClient(<WorkPreferencesPanel />);
    const automatic = await screen.findByRole<HTMLInputElement>("radio", { name: /Automático/ });
    fireEvent.click(automatic);
    expect(automatic.checked).toBe(false);
    expect(screen.getAllByRole("button").every((button) => (button as HTMLButtonElement).disabled)).toBe(true);
    expect(screen.getByRole<HTMLInputElement>("switch").disabled).toBe(true);
    expect(service.requests.at(-1)?.body).toEqual({ modoAprovacao: "automatico" });
    release(Response.json({ ...record, modoAprovacao: "automatico", planoAntes: "automatico" }));
    await waitFor(() => expect(automatic.checked).toBe(true));
    expect(automatic.disabled).toBe(false);
    expect(screen.getByRole<HTMLInputElement>("switch").checked).toBe(false);
  });

  it.each([
    ["planoAntes", () => fireEvent.click(screen.getByRole("switch")), { planoAntes: "automatico" }],
    [
      "removerSite",
      () => fireEvent.click(screen.getByRole("button", { name: "Revogar https://loja.exemplo" })),
      { removerSite: "https://loja.exemplo" },
    ],
    [
      "removerFerramenta",
      () => fireEvent.click(screen.getByRole("button", { name: "Revogar Notas criar_nota" })),
      { removerFerramenta: { servidor: "s1", ferramenta: "criar_nota" } },
    ],
  ])("keeps the previous record when %s fails", async (_name, act, body) => {
    service.on("PATCH /api/work/preferences", () => new Response(null, { status: 500 }));
    withClient(<WorkPreferencesPanel />);
    await screen.findByRole("radio", { name: /Manual/ });
    act();
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível guardar.");
    expect(service.requests.at(-1)?.body).toEqual(body);
    expect(screen.getByText("loja.exemplo")).toBeTruthy();
    expect(screen.getByRole<HTMLInputElement>("switch").checked).toBe(true);
  });

  it("shows the notes of empty lists, and no tools block without the key", async () => {
    service.on("GET /api/work/preferences", () =>
      Response.json({ modoAprovacao: "manual", notificar: true, sites: [] }),
    );
    withClient(<WorkPreferencesPanel />);
    expect(await screen.findByText(/^Nenhum\. Numa aprovação de um clique/)).toBeTruthy();
    expect(screen.queryByText("Ferramentas de conectores")).toBeNull();
  });

  it("shows only the phone notices switch in the notifications part", async () => {
    service.on("PATCH /api/work/preferences", () => Response.json({ ...record, notificar: true }));
    withClient(<WorkPreferencesPanel parte="notificacoes" />);
    const toggle = await screen.findByRole<HTMLInputElement>("switch", { name: /Avisos do VornWork no telemóvel/ });
    expect(screen.queryByRole("radio")).toBeNull();
    fireEvent.click(toggle);
    await waitFor(() => expect(toggle.checked).toBe(true));
    expect(service.requests.at(-1)?.body).toEqual({ notificar: true });
  });

  it("says the load failed, and signs out through the client on a 401", async () => {
    service.on("GET /api/work/preferences", () => new Response(null, { status: 401 }));
    withClient(<WorkPreferencesPanel />);
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível carregar as definições do VornWork.");
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
  });
});

describe("SavedSessionsList", () => {
  const sessions = [
    {
      id: "a/1",
      origin: "https://loja.exemplo:8443",
      enabled: true,
      updatedAt: "2025-01-02T10:00:00Z",
      expiresAt: "2025-04-02T10:00:00Z",
      cookieCount: 1,
    },
    {
      id: "b",
      origin: "https://banco.exemplo",
      enabled: false,
      updatedAt: "2025-01-03T10:00:00Z",
      expiresAt: "2025-04-03T10:00:00Z",
      lastUsedAt: "2025-01-04T10:00:00Z",
      cookieCount: 3,
    },
    {
      id: "b",
      origin: "https://repetida.exemplo",
      enabled: true,
      updatedAt: "2025-01-03T10:00:00Z",
      expiresAt: "2025-04-03T10:00:00Z",
      cookieCount: 3,
    },
  ];

  function renderList() {
    service.on("GET /api/work/saved-sessions", () => Response.json({ sessions }));
    return render(<SavedSessionsList api={client.workSessions} />);
  }

  it("lists each id once, with the host and its port", async () => {
    renderList();
    expect(await screen.findByText("loja.exemplo:8443")).toBeTruthy();
    expect(screen.queryByText("repetida.exemplo")).toBeNull();
    expect(screen.getAllByRole("switch")).toHaveLength(2);
    expect(screen.getByText(/1 cookie$/)).toBeTruthy();
  });

  it("reads the list again after a failed switch and keeps the message", async () => {
    renderList();
    const toggle = await screen.findByRole<HTMLInputElement>("switch", {
      name: "Usar a sessão de loja.exemplo:8443 em tarefas novas",
    });
    service.on("PATCH /api/work/saved-sessions/a%2F1", () => new Response(null, { status: 500 }));
    fireEvent.click(toggle);
    expect(toggle.checked).toBe(false);
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível alterar a sessão.");
    await waitFor(() => expect(toggle.checked).toBe(true));
    expect(service.count("GET /api/work/saved-sessions")).toBe(2);
    expect(screen.getByRole("alert").textContent).toBe("Não foi possível alterar a sessão.");
  });

  it("deletes after the confirmation, and keeps the row when that fails", async () => {
    renderList();
    fireEvent.click(await screen.findByRole("button", { name: "Apagar a sessão de banco.exemplo" }));
    service.on("DELETE /api/work/saved-sessions/b", () => new Response(null, { status: 500 }));
    fireEvent.click(screen.getByRole("button", { name: "Apagar sessão" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível apagar a sessão.");
    expect(screen.getByText("banco.exemplo")).toBeTruthy();
    service.on("DELETE /api/work/saved-sessions/b", () => new Response(null, { status: 204 }));
    fireEvent.click(screen.getByRole("button", { name: "Apagar sessão" }));
    await waitFor(() => expect(screen.queryByText("banco.exemplo")).toBeNull());
    expect(within(document.body).queryByRole("button", { name: "Apagar sessão" })).toBeNull();
  });

  it("shows an empty list after a failed first load", async () => {
    service.on("GET /api/work/saved-sessions", () => new Response(null, { status: 500 }));
    render(<SavedSessionsList api={client.workSessions} />);
    expect((await screen.findByRole("alert")).textContent).toBe("Não foi possível carregar as sessões guardadas.");
    expect(screen.getByText("Ainda não guardaste nenhuma sessão.")).toBeTruthy();
  });
});
