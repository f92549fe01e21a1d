import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast } from "../foundation";
import { resetWorkHandoff, taskTemplates } from "../work";
import { ChatScreen, type ChatScreenProps } from "./ChatScreen";
import { resetAppliedFills } from "./composer/appliedFills";
import { fakeService, json, renderWithServices, type FakeService, type Route } from "./screen/testing/fakeService";
import { useChatStore } from "./store/useChatStore";

const models = [
  {
    spec: "mock/a",
    label: "Modelo A",
    description: "",
    vision: false,
    tools: false,
    contextK: 8,
    reasoningModes: ["off", "high"],
  },
];

const offered =
  (fields: Record<string, unknown> = {}): Route =>
  () =>
    json({ available: true, sessions: true, approvalMode: "manual", semSite: false, anexos: false, ...fields });

let service: FakeService;

function renderScreen(overrides: Partial<ChatScreenProps> = {}, routes: Record<string, Route> = {}) {
  service = fakeService({
    "GET /api/groups": () => json({ groups: [] }),
    "GET /api/conversations": () => json({ conversations: [] }),
    "GET /api/work/tasks": offered(),
    "GET /api/work/conectores": () =>
      json({
        conectores: [
          { id: "cal", nome: "Calendário", ligado: true },
          { id: "drive", nome: "Drive", ligado: true },
          { id: "off", nome: "Desligado", ligado: false },
        ],
      }),
    "GET /api/work/processor": () =>
      json({ processor: { model: "vorn/tiska-3", base: "tiska", providers: ["a", "b"] } }),
    ...routes,
  });
  const props: ChatScreenProps = {
    user: { name: "Ana Sousa", email: "ana@exemplo.pt" },
    models,
    conversations: [],
    onSignOut: vi.fn(),
    onOpenSettings: vi.fn(),
    onExportDocument: vi.fn(),
    ...overrides,
  };
  return renderWithServices(<ChatScreen {...props} />, service);
}

const composerInput = () => screen.getByRole<HTMLTextAreaElement>("textbox", { name: /Descreve o que queres feito/ });

beforeEach(() => {
  useChatStore.getState().reset();
  resetWorkHandoff();
  resetAppliedFills();
  localStorage.clear();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
  vi.unstubAllGlobals();
});

describe("ChatScreen work mode", () => {
  it("switches from chat to work in the header, with the approval picker, templates and the cloud note", async () => {
    renderScreen();
    const modes = screen.getByRole("group", { name: "Modo da conversa" });
    expect(within(modes).getByRole("button", { name: "Chat" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.queryByRole("group", { name: "Modelos de tarefa" })).toBeNull();
    fireEvent.click(within(modes).getByRole("button", { name: "Work" }));
    expect(screen.getByText("Pede aqui. Acompanha e aprova na conversa.")).toBeTruthy();
    expect(await screen.findByRole("button", { name: "Aprovação das ações: Perguntar sempre" })).toBeTruthy();
    expect(within(screen.getByRole("group", { name: "Modelos de tarefa" })).getAllByRole("button")).toHaveLength(
      taskTemplates.length,
    );
    await waitFor(() =>
      expect(screen.getByText(/As páginas são enviadas a vorn\/tiska-3 \(tiska\) · fornecedores: a, b\./)).toBeTruthy(),
    );
    expect(screen.getByText(/^Um browser na cloud\./)).toBeTruthy();
    // Connected connectors make a request without a site possible.
    expect(composerInput().placeholder).toBe("Descreve o que queres feito…");
    fireEvent.click(within(modes).getByRole("button", { name: "Chat" }));
    expect(screen.queryByRole("button", { name: /Aprovação das ações/ })).toBeNull();
    expect(screen.getByRole("textbox", { name: "Escreve uma mensagem…" })).toBeTruthy();
  });

  it("puts the same template into the composer twice, its placeholder selected", async () => {
    renderScreen({ initialMode: "work" });
    const template = taskTemplates.find((entry) => entry.id === "monitorizar");
    if (!template) throw new Error("no template");
    const chip = screen.getByRole("button", { name: template.titulo });
    fireEvent.click(chip);
    const input = composerInput();
    await waitFor(() => expect(input.value).toBe(template.pedido));
    await waitFor(() => expect(input.value.slice(input.selectionStart, input.selectionEnd)).toBe("[https://…]"));
    fireEvent.change(input, { target: { value: "outra coisa" } });
    fireEvent.click(chip);
    await waitFor(() => expect(input.value).toBe(template.pedido));
  });

  it("chooses connectors from the plus menu by keyboard and sends the choice with the task", async () => {
    renderScreen({ initialMode: "work" }, { "POST /api/work/tasks": () => json({ id: "t1", status: "queued" }) });
    const plus = await screen.findByRole("button", { name: "Anexar e conectores" });
    fireEvent.click(plus);
    const menu = screen.getByRole("menu", { name: "Anexar e conectores" });
    expect(document.activeElement?.textContent).toBe("Anexar ficheiros");
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    const drive = document.activeElement as HTMLElement;
    expect(drive.textContent).toBe("Drive");
    expect(drive.getAttribute("aria-checked")).toBe("true");
    fireEvent.click(drive);
    expect(within(menu).getByRole("menuitemcheckbox", { name: "Drive" }).getAttribute("aria-checked")).toBe("false");
    expect(within(menu).queryByRole("menuitemcheckbox", { name: "Desligado" })).toBeNull();
    fireEvent.keyDown(menu, { key: "Escape" });
    fireEvent.change(composerInput(), { target: { value: "Resume o meu dia" } });
    fireEvent.click(screen.getByRole("button", { name: "Enviar" }));
    await waitFor(() => expect(service.calls("POST", "/api/work/tasks")).toHaveLength(1));
    expect(service.calls("POST", "/api/work/tasks")[0]?.body).toMatchObject({ url: "", conectores: ["cal"] });
  });

  it("opens the tasks dialog from the sidebar only when the service offers task sessions", async () => {
    renderScreen();
    fireEvent.click(await screen.findByRole("button", { name: "Tarefas" }));
    const dialog = await screen.findByRole("dialog", { name: /Tarefas/ });
    expect(dialog).toBeTruthy();
  });

  it("has no tasks entry without task sessions", async () => {
    renderScreen({}, { "GET /api/work/tasks": offered({ sessions: false }) });
    await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(service.calls("GET", "/api/work/tasks")).toHaveLength(1);
    expect(screen.queryByRole("button", { name: "Tarefas" })).toBeNull();
  });
});
