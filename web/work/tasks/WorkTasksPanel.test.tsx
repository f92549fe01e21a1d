import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TransportContext, type ApiClient } from "../../foundation";
import { scheduleService } from "../schedules/testing/scheduleFixtures";
import { installVisibility, removeVisibility } from "../testing/pageVisibility";
import type { TasksPanelApi } from "./tasksPanelApi";
import { WorkTasksPanel } from "./WorkTasksPanel";

type Raw = Record<string, unknown>;
type Options = { filtro?: string; cursor?: string };

const settle = () => act(async () => undefined);

/** A request the test answers when it wants to. */
type Held<T> = { args: T; answer: (value: unknown) => Promise<void>; fail: () => Promise<void> };

function holder<T>() {
  const held: Held<T>[] = [];
  const call = (args: T) =>
    new Promise<unknown>((resolve, reject) => {
      held.push({
        args,
        answer: async (value) => {
          resolve(value);
          await settle();
        },
        fail: async () => {
          reject(new Error("rede"));
          await settle();
        },
      });
    });
  return { held, call };
}

const session = (id: string, fields: Raw = {}): Raw => ({
  id,
  titulo: `Tarefa ${id}`,
  estado: "done",
  atualizadaEm: "2026-12-16T09:00:00Z",
  execucoes: 1,
  conversationId: `c-${id}`,
  ...fields,
});

function service({ schedules = false, audit = true } = {}) {
  const sessions = holder<Options>();
  const audits = holder<string>();
  const planned = scheduleService();
  const api: TasksPanelApi = {
    work: {
      sessions: vi.fn((options: Options) => sessions.call(options)),
      ...(audit ? { audit: vi.fn((id: string) => audits.call(id)) } : {}),
      ...(schedules ? planned.client.work : {}),
    },
  };
  return { api, sessions: sessions.held, audits: audits.held, planned: planned.agendamentos };
}

function open(api: TasksPanelApi, props: Partial<Parameters<typeof WorkTasksPanel>[0]> = {}) {
  const onClose = vi.fn();
  const onOpen = vi.fn();
  const view = render(
    <TransportContext.Provider value={api as unknown as ApiClient}>
      <WorkTasksPanel onClose={onClose} onOpen={onOpen} {...props} />
    </TransportContext.Provider>,
  );
  return { ...view, onClose, onOpen };
}

const titles = () => screen.queryAllByRole("listitem").map((item) => item.querySelector("strong")?.textContent);
const filter = (name: string) =>
  within(screen.getByRole("group", { name: "Filtrar tarefas" })).getByRole("button", { name });

beforeEach(() => installVisibility("visible"));
afterEach(() => removeVisibility());

describe("WorkTasksPanel", () => {
  it("shows no tabs without schedules, and opens on the sessions even when asked for the schedules", async () => {
    const { api, sessions } = service();
    open(api, { separadorInicial: "agendadas" });
    expect(screen.queryByRole("tablist")).toBeNull();
    expect(screen.getByRole("group", { name: "Filtrar tarefas" })).toBeTruthy();
    expect(sessions.map((call) => call.args)).toEqual([{ filtro: "todas" }]);
    await sessions[0]!.answer({ sessoes: [], nextCursor: null });
    expect(
      screen.getByText("Ainda não há tarefas. Muda a conversa para Work e descreve o que queres feito."),
    ).toBeTruthy();
  });

  it("with schedules, opens on the tab asked for and moves between tabs by click and arrow keys", async () => {
    const { api, sessions, planned } = service({ schedules: true });
    planned.listar.mockResolvedValue({
      agendamentos: [
        {
          id: "ag1",
          titulo: "Resumo da manhã",
          descricao: "Todos os dias às 9h",
          estado: "ativo",
          gatilho: { cron: "0 9 * * *", fusoHorario: "Europe/Lisbon" },
        },
      ],
      limites: { max: 10, intervaloMinimoMin: 60 },
    });
    open(api, { separadorInicial: "agendadas" });
    await settle();
    const tabs = within(screen.getByRole("tablist", { name: "Tarefas" })).getAllByRole("tab");
    expect(tabs.map((tab) => [tab.id, tab.getAttribute("aria-controls"), tab.getAttribute("aria-selected")])).toEqual([
      ["vn-work-tab-sessoes", "vn-work-tabpanel-sessoes", "false"],
      ["vn-work-tab-agendadas", "vn-work-tabpanel-agendadas", "true"],
    ]);
    const schedulesPanel = screen.getByRole("tabpanel", { name: "Agendadas" });
    expect(schedulesPanel.id).toBe("vn-work-tabpanel-agendadas");
    expect(within(schedulesPanel).getByText("Resumo da manhã")).toBeTruthy();
    expect(screen.queryByRole("group", { name: "Filtrar tarefas" })).toBeNull();
    fireEvent.click(tabs[0]!);
    expect(screen.getByRole("tabpanel", { name: "Sessões" }).id).toBe("vn-work-tabpanel-sessoes");
    await sessions[0]!.answer({ sessoes: [session("a")], nextCursor: null });
    expect(titles()).toEqual(["Tarefa a"]);
    fireEvent.keyDown(tabs[0]!, { key: "ArrowRight" });
    expect(tabs[1]!.getAttribute("aria-selected")).toBe("true");
    expect(document.activeElement).toBe(tabs[1]);
    fireEvent.keyDown(tabs[1]!, { key: "Home" });
    // The list kept while the other tab was shown.
    expect(titles()).toEqual(["Tarefa a"]);
  });

  it("shows the new filter's first page when the filter changes during a load, and drops the late answer", async () => {
    const { api, sessions } = service();
    open(api);
    fireEvent.click(filter("Concluídas"));
    expect(filter("Concluídas").getAttribute("aria-pressed")).toBe("true");
    expect(filter("Todas").getAttribute("aria-pressed")).toBe("false");
    expect(sessions.map((call) => call.args)).toEqual([{ filtro: "todas" }, { filtro: "concluidas" }]);
    await sessions[1]!.answer({ sessoes: [session("nova")], nextCursor: null });
    await sessions[0]!.answer({ sessoes: [session("velha")], nextCursor: "20" });
    expect(titles()).toEqual(["Tarefa nova"]);
    expect(screen.queryByRole("button", { name: "Mostrar mais" })).toBeNull();

    // A filter switch clears the list to "loading" until its own first page comes.
    fireEvent.click(filter("À espera de ti"));
    expect(titles()).toEqual([]);
    expect(screen.getByRole("status").textContent).toBe(" A carregar…");
    await sessions[2]!.answer({ sessoes: [], nextCursor: null });
    expect(screen.getByText("Nenhuma tarefa neste filtro.")).toBeTruthy();
  });

  it("appends the next page with «Mostrar mais», which reads «A carregar…» meanwhile and goes with the last page", async () => {
    const { api, sessions } = service();
    open(api);
    await sessions[0]!.answer({ sessoes: [session("a"), session("b")], nextCursor: "c1" });
    fireEvent.click(screen.getByRole("button", { name: "Mostrar mais" }));
    const more = screen.getByRole<HTMLButtonElement>("button", { name: "A carregar…" });
    expect(more.disabled).toBe(true);
    expect(sessions[1]!.args).toEqual({ filtro: "todas", cursor: "c1" });
    // "b" changed meanwhile and comes again on the next page: it stays where it was.
    await sessions[1]!.answer({ sessoes: [session("b"), session("c")], nextCursor: null });
    expect(titles()).toEqual(["Tarefa a", "Tarefa b", "Tarefa c"]);
    expect(screen.queryByRole("button", { name: /Mostrar mais|A carregar/ })).toBeNull();
  });

  it("pages through 500 sessions", async () => {
    const all = Array.from({ length: 500 }, (_, i) => session(`s${i}`));
    const api: TasksPanelApi = {
      work: {
        sessions: async ({ cursor }: Options) => {
          const start = Number(cursor ?? "0");
          const next = start + 20 < all.length ? String(start + 20) : null;
          return { sessoes: all.slice(start, start + 20), nextCursor: next };
        },
      },
    };
    const { container } = open(api);
    await settle();
    // Role queries over hundreds of items are slow in jsdom; the class finds the same button.
    const more = () => container.querySelector<HTMLButtonElement>(".vn-work-more");
    for (let page = 1; page < 25; page++) {
      fireEvent.click(more()!);
      await settle();
    }
    const ids = [...container.querySelectorAll(".vn-work-tasks-list > li strong")].map((item) => item.textContent);
    expect(new Set(ids).size).toBe(500);
    expect(ids.at(-1)).toBe("Tarefa s499");
    expect(more()).toBeNull();
  });

  it("opens a session's conversation, cannot open one without it, and reads the state and its runs", async () => {
    const { api, sessions } = service();
    const { onOpen } = open(api);
    await sessions[0]!.answer({
      sessoes: [
        session("a", { estado: "a_espera", motivo: "pergunta", execucoes: 3 }),
        session("b", { conversationId: null, estado: "running" }),
      ],
      nextCursor: null,
    });
    const [first, second] = screen.getAllByRole("listitem");
    expect([first!.dataset.estado, first!.dataset.motivo]).toEqual(["a_espera", "pergunta"]);
    expect(first!.querySelector(".vn-work-task-estado")?.textContent).toBe("Tem uma pergunta · 3 execuções");
    fireEvent.click(first!.querySelector(".vn-work-task-open")!);
    expect(onOpen).toHaveBeenCalledWith("c-a");
    const closed = second!.querySelector<HTMLButtonElement>(".vn-work-task-open")!;
    expect(closed.disabled).toBe(true);
    fireEvent.click(closed);
    expect(onOpen).toHaveBeenCalledTimes(1);
    expect(second!.querySelector(".vn-work-task-estado")?.textContent).toBe("A decorrer");
  });

  it("shows a failed load with a retry that loads the first page again, keeping what was shown", async () => {
    const { api, sessions } = service();
    open(api);
    await sessions[0]!.fail();
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível carregar as tarefas.");
    expect(screen.queryByRole("status")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    expect(screen.queryByRole("alert")).toBeNull();
    await sessions[1]!.answer({ sessoes: [session("a")], nextCursor: "20" });
    fireEvent.click(screen.getByRole("button", { name: "Mostrar mais" }));
    await sessions[2]!.fail();
    expect(screen.getByRole("alert")).toBeTruthy();
    expect(titles()).toEqual(["Tarefa a"]);
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    expect(sessions[3]!.args).toEqual({ filtro: "todas" });
  });

  it("toggles one session's audit under it, drops an answer for a log no longer asked for, and reports a failure", async () => {
    const { api, sessions, audits } = service();
    open(api);
    await sessions[0]!.answer({ sessoes: [session("a"), session("b")], nextCursor: null });
    const logA = screen.getByRole("button", { name: "Registo de Tarefa a" });
    const logB = screen.getByRole("button", { name: "Registo de Tarefa b" });
    expect(logA.getAttribute("title")).toBe("Registo");

    fireEvent.click(logA);
    expect(logA.getAttribute("aria-expanded")).toBe("true");
    await audits[0]!.answer([{ kind: "decision", at: "2026-12-16T09:00:00Z", decision: "approved", by: "user" }]);
    const items = screen.getAllByRole("listitem", { hidden: false });
    expect(within(items[0]!).getByRole("list", { name: /./ })).toBeTruthy();
    fireEvent.click(logA);
    expect(logA.getAttribute("aria-expanded")).toBe("false");
    expect(screen.getAllByRole("list")).toHaveLength(1);

    // A's log asked again and B's asked before A's answer came: only B's counts.
    fireEvent.click(logA);
    fireEvent.click(logB);
    await audits[1]!.answer([{ kind: "decision" }]);
    expect(logA.getAttribute("aria-expanded")).toBe("false");
    expect(logB.getAttribute("aria-expanded")).toBe("true");
    await audits[2]!.fail();
    expect(logB.getAttribute("aria-expanded")).toBe("false");
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível carregar as tarefas.");
  });

  it("has no log buttons when the service keeps no audit", async () => {
    const { api, sessions } = service({ audit: false });
    open(api);
    await sessions[0]!.answer({ sessoes: [session("a")], nextCursor: null });
    expect(screen.queryByRole("button", { name: /Registo/ })).toBeNull();
  });

  it("gives the close button the focus, closes on Escape and on the backdrop but not on a click inside", async () => {
    const { api, sessions } = service();
    const { onClose, container } = open(api);
    const dialog = screen.getByRole("dialog", { name: "Tarefas" });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Fechar" }));
    fireEvent.mouseDown(dialog);
    fireEvent.mouseDown(filter("Todas"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(container.querySelector(".vn-modal-backdrop")!);
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(filter("Todas"), { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(2);
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(onClose).toHaveBeenCalledTimes(3);
    await sessions[0]!.answer({ sessoes: [], nextCursor: null });
  });

  it("ignores answers that come after it closed", async () => {
    const { api, sessions } = service();
    const errors = vi.spyOn(console, "error");
    const { unmount } = open(api);
    unmount();
    await sessions[0]!.answer({ sessoes: [session("a")], nextCursor: null });
    expect(errors).not.toHaveBeenCalled();
  });

  it("loads the first page again when the user comes back, only while the sessions tab is shown", async () => {
    const { api, sessions } = service({ schedules: true });
    open(api);
    await sessions[0]!.answer({ sessoes: [session("a")], nextCursor: null });
    fireEvent.click(filter("A decorrer"));
    await sessions[1]!.answer({ sessoes: [session("a")], nextCursor: null });
    await act(async () => window.dispatchEvent(new Event("online")));
    expect(sessions[2]!.args).toEqual({ filtro: "a_decorrer" });
    await sessions[2]!.answer({ sessoes: [session("b")], nextCursor: null });
    expect(titles()).toEqual(["Tarefa b"]);

    fireEvent.click(screen.getByRole("tab", { name: "Agendadas" }));
    vi.spyOn(Date, "now").mockReturnValue(Date.now() + 60_000);
    await act(async () => window.dispatchEvent(new Event("online")));
    expect(sessions).toHaveLength(3);
  });
});
