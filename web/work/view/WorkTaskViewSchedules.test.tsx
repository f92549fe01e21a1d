import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { TransportContext, type ApiClient } from "../../foundation";
import { scheduleService } from "../schedules/testing/scheduleFixtures";
import { WorkTaskView } from "./WorkTaskView";

const settle = async () => {
  for (let i = 0; i < 4; i++) await act(async () => undefined);
};

type Raw = Record<string, unknown>;

/** A finished task in session s1, with the session's events and the client's schedules when wanted. */
async function show(task: Raw, eventos: Raw[] = [], options: { schedules?: boolean } = {}) {
  const svc = scheduleService();
  const work: Raw = {
    read: vi.fn(async () => ({ id: "t1", status: "done", sessionId: "s1", result: "Feito.", ...task })),
    session: vi.fn(async () => ({ sessao: { id: "s1", tarefa: "t1", estado: task.status ?? "done" }, eventos })),
    events: vi.fn(() => ({ [Symbol.asyncIterator]: () => ({ next: async () => ({ done: true, value: undefined }) }) })),
    continue: vi.fn(async () => ({})),
  };
  if (options.schedules !== false) work.agendamentos = svc.agendamentos;
  render(
    <TransportContext.Provider value={{ work } as unknown as ApiClient}>
      <WorkTaskView id="t1" fallback="A tarefa começou." />
    </TransportContext.Provider>,
  );
  await settle();
  return svc;
}

const repeat = () => screen.queryByText("Repetir esta tarefa…");
const ev = (seq: number, tipo: string, fields: Raw = {}) => ({ seq, tipo, em: "2026-12-16T10:00:00.000Z", ...fields });

describe("WorkTaskView schedules", () => {
  it("opens the schedule form on the finished task's values and sends them with the session it repeats", async () => {
    const svc = await show({
      goal: "  Resume   as issues\nnovas ",
      url: "https://git.exemplo.pt/",
      sites: ["", "docs.exemplo.pt"],
      conectoresPedidos: ["calendario"],
      approvalMode: "manual",
    });
    const toggle = repeat() as HTMLElement;
    expect(toggle.getAttribute("aria-expanded")).toBe("false");
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-expanded")).toBe("true");
    expect(screen.getByLabelText<HTMLInputElement>("Título").value).toBe("Resume as issues novas");
    expect(screen.getByLabelText<HTMLTextAreaElement>(/Sites autorizados/).value).toBe(
      "https://git.exemplo.pt/\ndocs.exemplo.pt",
    );
    expect(document.querySelector<HTMLInputElement>(".vn-work-repeat input[value='automatico']")?.checked).toBe(true);
    // Found by text: role queries over the whole task view and form are slow on a loaded machine.
    fireEvent.click(screen.getByText("Criar tarefa agendada"));
    await settle();
    expect(svc.agendamentos.criar).toHaveBeenCalledWith(
      expect.objectContaining({
        titulo: "Resume as issues novas",
        objetivo: "Resume   as issues\nnovas",
        sites: ["https://git.exemplo.pt/", "docs.exemplo.pt"],
        conectores: ["calendario"],
        modoAprovacao: "automatico",
        origemSessionId: "s1",
      }),
    );
    expect(document.querySelector(".vn-work-repeat")).toBeNull();
    expect(screen.getByText("Agendada: todos os dias às 9h. Vês e editas em Tarefas › Agendadas.")).toBeTruthy();
  });

  it("closes the form on cancel without sending", async () => {
    const svc = await show({ goal: "Resume" });
    fireEvent.click(repeat() as HTMLElement);
    fireEvent.click(screen.getByText("Cancelar"));
    expect(document.querySelector(".vn-work-repeat")).toBeNull();
    expect(svc.agendamentos.criar).not.toHaveBeenCalled();
  });

  it.each<[string, Raw, { schedules?: boolean }]>([
    ["a task that already has a schedule", { agendamento: { id: "ag1", titulo: "Resumo" } }, {}],
    ["a client without schedules", {}, { schedules: false }],
    ["a task still working", { status: "running" }, {}],
  ])("offers no repeat for %s", async (_name, task, options) => {
    await show({ goal: "Resume", ...task }, [], options);
    // The task was read: the message's own text gave way to the task view.
    expect(screen.queryByText("A tarefa começou.")).toBeNull();
    expect(repeat()).toBeNull();
  });

  it("shows one proposal card per «agendamento» event", async () => {
    await show({ goal: "Resume" }, [
      ev(1, "agendamento", { id: "ag1", titulo: "Resumo diário", descricao: "Todos os dias às 9h" }),
      ev(2, "passo", { texto: "Abri o site" }),
      ev(3, "agendamento", { id: "ag2", titulo: "Resumo semanal", descricao: "Todos os domingos às 0h" }),
    ]);
    const cards = screen.getAllByRole("group", { name: "Tarefa agendada proposta" });
    expect(cards.map((card) => card.querySelector("b")?.textContent)).toEqual(["Resumo diário", "Resumo semanal"]);
  });
});
