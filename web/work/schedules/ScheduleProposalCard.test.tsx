import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { WorkEvent } from "../records";
import { ScheduleProposalCard } from "./ScheduleProposalCard";
import { deferred, scheduleService, withClient } from "./testing/scheduleFixtures";

const settle = () => act(async () => undefined);

function proposal(fields: Partial<WorkEvent> = {}): WorkEvent {
  return {
    seq: 7,
    tipo: "agendamento",
    em: "2026-12-16T10:00:00Z",
    id: "ag5",
    titulo: "Resumo diário",
    descricao: "Todos os dias às 9h",
    cron: "0 9 * * *",
    fusoHorario: "Europe/Lisbon",
    ...fields,
  };
}

function show(evento: WorkEvent, client?: unknown) {
  const svc = scheduleService();
  render(withClient(client === undefined ? svc.client : client, <ScheduleProposalCard evento={evento} />));
  return svc;
}

const button = (name: string) => screen.getByRole("button", { name });

describe("ScheduleProposalCard", () => {
  it.each([
    ["Europe/Lisbon", "O agente propôs repetir esta tarefa: Resumo diário — todos os dias às 9h."],
    ["Atlantic/Azores", "O agente propôs repetir esta tarefa: Resumo diário — todos os dias às 9h (Atlantic/Azores)."],
  ])("words the proposal in %s", (fusoHorario, text) => {
    show(proposal({ fusoHorario }));
    expect(screen.getByRole("group", { name: "Tarefa agendada proposta" }).querySelector("p")?.textContent).toBe(text);
  });

  it("confirms the schedule, waiting while it is sent, and then shows where to find it", async () => {
    const svc = show(proposal());
    const answer = deferred<never>();
    svc.agendamentos.atualizar.mockReturnValueOnce(answer.promise);
    fireEvent.click(button("Confirmar agendamento"));
    await settle();
    expect(svc.agendamentos.atualizar).toHaveBeenCalledWith("ag5", { estado: "ativo" });
    expect((button("Descartar") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button("Confirmar agendamento"));
    expect(svc.agendamentos.atualizar).toHaveBeenCalledTimes(1);
    await act(async () => answer.resolve(undefined as never));
    expect(screen.getByRole("status").textContent).toBe("Agendada. Encontras e editas em Tarefas › Agendadas.");
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("discards the proposal by deleting it", async () => {
    const svc = show(proposal());
    fireEvent.click(button("Descartar"));
    await settle();
    expect(svc.agendamentos.apagar).toHaveBeenCalledWith("ag5");
    expect(svc.agendamentos.atualizar).not.toHaveBeenCalled();
    expect(screen.getByRole("status").textContent).toBe("Proposta descartada.");
  });

  it.each([
    [new Error("Atingiste o limite de agendamentos."), "Atingiste o limite de agendamentos."],
    [new TypeError("Failed to fetch"), "Não foi possível guardar."],
  ])("shows a failure (%s) and keeps the buttons", async (failure, message) => {
    const svc = show(proposal());
    svc.agendamentos.atualizar.mockRejectedValueOnce(failure);
    fireEvent.click(button("Confirmar agendamento"));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe(message);
    expect((button("Confirmar agendamento") as HTMLButtonElement).disabled).toBe(false);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("offers no decision on a client without schedules, or for a proposal without an id", () => {
    show(proposal(), null);
    expect(screen.queryByRole("button")).toBeNull();
    show(proposal({ id: undefined }));
    expect(screen.queryAllByRole("button")).toHaveLength(0);
  });
});
