import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ErroDoServidor } from "../../foundation";
import type { ScheduleLimits, WorkSchedule } from "../records";
import { ScheduleForm } from "./ScheduleForm";
import type { ScheduleInitial } from "./scheduleValues";
import { deferred, schedule, scheduleService, withClient } from "./testing/scheduleFixtures";

type Options = {
  inicial?: ScheduleInitial;
  existente?: WorkSchedule;
  limites?: ScheduleLimits;
  client?: unknown;
};

function show(options: Options = {}) {
  const svc = scheduleService();
  const onGuardado = vi.fn();
  const onCancelar = vi.fn();
  const client = "client" in options ? options.client : svc.client;
  render(
    withClient(
      client,
      <ScheduleForm
        inicial={options.inicial}
        existente={options.existente}
        limites={options.limites}
        onGuardado={onGuardado}
        onCancelar={onCancelar}
      />,
    ),
  );
  return { ...svc, onGuardado, onCancelar };
}

const preview = () => document.querySelector(".vn-work-sched-preview") as HTMLElement;
const field = (name: string | RegExp) => screen.getByLabelText(name);
const submit = (name: RegExp | string = "Criar tarefa agendada") => screen.getByRole("button", { name });
const isChecked = (role: "radio" | "checkbox", name: string | RegExp) =>
  screen.getByRole<HTMLInputElement>(role, { name }).checked;
const valueOf = (name: string | RegExp) => (field(name) as HTMLInputElement).value;
const isDisabled = (element: HTMLElement) => (element as HTMLButtonElement).disabled;
const settle = () => act(async () => undefined);

function typeCron(text: string) {
  fireEvent.change(field("Expressão cron (minuto hora dia mês dia-da-semana)"), { target: { value: text } });
}

function fillRequired() {
  fireEvent.change(field("Título"), { target: { value: "Resumo" } });
  fireEvent.change(field("O que o agente deve fazer"), { target: { value: "Resume as issues" } });
}

describe("ScheduleForm starting values", () => {
  it("starts a new schedule on the first preset in Lisbon, automatic, Tiska, a new session and both notices", () => {
    show();
    expect(screen.getByRole("form", { name: "Nova tarefa agendada" })).toBeTruthy();
    expect(screen.getByRole("radio", { name: "Todos os dias às 9h" }).getAttribute("aria-checked")).toBe("true");
    expect(screen.queryByLabelText(/Expressão cron/)).toBeNull();
    expect(valueOf("Fuso horário")).toBe("Europe/Lisbon");
    expect(screen.getByRole("option", { name: "Lisboa (Europe/Lisbon)" })).toBeTruthy();
    expect(isChecked("radio", /Automático \(recomendado\)/)).toBe(true);
    expect(isChecked("radio", "Vorn Tiska")).toBe(true);
    expect(isChecked("radio", "Nova sessão por execução")).toBe(true);
    for (const notice of ["Quando uma execução termina", "Quando precisa de mim (aprovação ou pergunta)"])
      expect(isChecked("checkbox", notice)).toBe(true);
    expect(within(preview()).getByText("Todos os dias às 9h")).toBeTruthy();
    expect(preview().textContent).toMatch(/^Todos os dias às 9hPróximas execuções: .+ · .+ · .+$/);
  });

  it("focuses the title without scrolling the page to it twice", () => {
    const focus = vi.spyOn(HTMLElement.prototype, "focus");
    show();
    expect(document.activeElement).toBe(field("Título"));
    expect(focus).toHaveBeenCalledWith({ preventScroll: true });
    focus.mockRestore();
  });

  it("opens a custom expression from the initial values in custom mode, with the task's sites one per line", () => {
    show({
      inicial: { titulo: "T", objetivo: "Objetivo", cron: "*/30 9-17 * * 1-5", sites: ["https://a.pt", "b.pt"] },
    });
    expect(screen.getByRole("radio", { name: "Personalizado (cron)" }).getAttribute("aria-checked")).toBe("true");
    expect(valueOf(/Expressão cron/)).toBe("*/30 9-17 * * 1-5");
    expect(valueOf(/Sites autorizados/)).toBe("https://a.pt\nb.pt");
    expect(valueOf("Título")).toBe("T");
  });

  it("edits a schedule with its own values and its save button", () => {
    show({
      existente: schedule({
        gatilho: { cron: "0 10 * * 1", fusoHorario: "UTC" },
        modoAprovacao: "manual",
        marca: "orvan",
        politicaSessao: "continuar",
        avisos: { fim: false, precisaDeMim: true },
      }),
    });
    expect(screen.getByRole("form", { name: "Editar tarefa agendada" })).toBeTruthy();
    expect(screen.getByRole("radio", { name: "Todas as segundas às 10h" }).getAttribute("aria-checked")).toBe("true");
    expect(valueOf("Fuso horário")).toBe("UTC");
    expect(isChecked("radio", /^Manual/)).toBe(true);
    expect(isChecked("radio", "Vorn Orvan (mais barato)")).toBe(true);
    expect(isChecked("radio", "Continuar a mesma sessão")).toBe(true);
    expect(isChecked("checkbox", "Quando uma execução termina")).toBe(false);
    expect(submit("Guardar alterações")).toBeTruthy();
  });

  it("leaves custom mode when a preset is chosen", () => {
    show({ inicial: { cron: "5 5 * * *" } });
    fireEvent.click(screen.getByRole("radio", { name: "Dias úteis às 8h30" }));
    expect(screen.queryByLabelText(/Expressão cron/)).toBeNull();
    expect(screen.getByRole("radio", { name: "Dias úteis às 8h30" }).getAttribute("aria-checked")).toBe("true");
    expect(within(preview()).getByText("Dias úteis às 8h30")).toBeTruthy();
  });
});

describe("ScheduleForm preview", () => {
  it.each([
    ["", "Falta a expressão cron."],
    ["0 ".repeat(61), "Expressão cron demasiado longa."],
    ["@foo", "Atalho desconhecido: @foo."],
    ["0 9 * *", "Uma expressão cron tem 5 campos: minuto, hora, dia do mês, mês e dia da semana."],
    ["0 9 ,1 * *", "Lista vazia no campo dia do mês."],
    ["0 9/0 * * *", "Passo inválido em «9/0»."],
    ["0 9/1/2 * * *", "Passo inválido em «9/1/2»."],
    ["0 9 1-2-3 * *", "Intervalo inválido em «1-2-3»."],
    ["0 9 * * 5-1", "Intervalo ao contrário em «5-1» (usa 1-5 ou uma lista)."],
    ["x 9 * * *", "Valor inválido «x» no campo minuto."],
    ["0 24 * * *", "O hora tem de estar entre 0 e 23 (veio 24)."],
  ])("%j shows %j, marks the field invalid and does not save", async (cron, message) => {
    const svc = show({ inicial: { cron: "1 2 * * *" } });
    fillRequired();
    typeCron(cron);
    expect(within(preview()).getByRole("alert").textContent).toBe(message);
    expect(field(/Expressão cron/).getAttribute("aria-invalid")).toBe("true");
    fireEvent.click(submit());
    await settle();
    expect(svc.agendamentos.criar).not.toHaveBeenCalled();
    expect(screen.getAllByRole("alert").map((alert) => alert.textContent)).toEqual([message, message]);
  });

  it("shows a zone the engine does not know as the preview's error and refuses to save", async () => {
    const svc = show({ existente: schedule({ gatilho: { cron: "0 9 * * *", fusoHorario: "Marte/Olympus" } }) });
    expect(valueOf("Fuso horário")).toBe("Marte/Olympus");
    expect(within(preview()).getByRole("alert").textContent).toBe("Fuso horário desconhecido: Marte/Olympus.");
    fireEvent.click(submit("Guardar alterações"));
    await settle();
    expect(svc.agendamentos.atualizar).not.toHaveBeenCalled();
    // Choosing a known zone clears the error and lets it save.
    fireEvent.change(field("Fuso horário"), { target: { value: "Europe/Paris" } });
    expect(within(preview()).queryByRole("alert")).toBeNull();
    fireEvent.click(submit("Guardar alterações"));
    await settle();
    expect(svc.agendamentos.atualizar).toHaveBeenCalledTimes(1);
  });

  it.each<[string, ScheduleLimits | undefined, string | null]>([
    ["* * * * *", undefined, "60 min"],
    ["*/30 * * * *", { max: 10, intervaloMinimoMin: 60 }, "60 min"],
    ["0 * * * *", undefined, null],
    ["0 * * * *", { max: 10, intervaloMinimoMin: 120 }, "120 min"],
  ])("%j with the limits %j warns about the minimum %s", (cron, limites, minimum) => {
    show({ inicial: { cron }, limites });
    const alert = within(preview()).queryByRole("alert");
    if (minimum === null) expect(alert).toBeNull();
    else expect(alert?.textContent).toContain(`pelo menos ${minimum} entre elas`);
  });

  it("shows a dash when no run ever comes", () => {
    show({ inicial: { cron: "0 0 30 2 *" } });
    expect(preview().textContent).toContain("Próximas execuções: —");
  });
});

describe("ScheduleForm saving", () => {
  it("waits for a title and a goal of at least 3 characters", () => {
    show();
    expect(isDisabled(submit())).toBe(true);
    fireEvent.change(field("Título"), { target: { value: "  " } });
    fireEvent.change(field("O que o agente deve fazer"), { target: { value: "  ab  " } });
    expect(isDisabled(submit())).toBe(true);
    fireEvent.change(field("Título"), { target: { value: "R" } });
    expect(isDisabled(submit())).toBe(true);
    fireEvent.change(field("O que o agente deve fazer"), { target: { value: "abc" } });
    expect(isDisabled(submit())).toBe(false);
  });

  it("creates the schedule with everything the form holds and hands the answer on", async () => {
    const svc = show({
      inicial: { titulo: " Resumo ", objetivo: "Resume tudo ", origemSessionId: "s7", cron: " 0 9 * * 1 " },
    });
    fireEvent.change(field(/Sites autorizados/), { target: { value: "https://a.pt, b.pt\n\nc.pt" } });
    fireEvent.click(screen.getByRole("radio", { name: /^Manual/ }));
    fireEvent.click(screen.getByRole("radio", { name: "Continuar a mesma sessão" }));
    fireEvent.click(screen.getByRole("radio", { name: "Vorn Orvan (mais barato)" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Quando uma execução termina" }));
    fireEvent.change(field("Fuso horário"), { target: { value: "Atlantic/Azores" } });
    fireEvent.click(submit());
    await settle();
    expect(svc.agendamentos.criar).toHaveBeenCalledWith({
      titulo: "Resumo",
      objetivo: "Resume tudo",
      cron: " 0 9 * * 1 ",
      fusoHorario: "Atlantic/Azores",
      modoAprovacao: "manual",
      marca: "orvan",
      sites: ["https://a.pt", "b.pt", "c.pt"],
      conectores: null,
      avisos: { fim: false, precisaDeMim: true },
      politicaSessao: "continuar",
      origemSessionId: "s7",
    });
    expect(svc.onGuardado).toHaveBeenCalledWith(expect.objectContaining({ id: "novo", titulo: "Resumo" }));
  });

  it("sends the connectors the chips leave on, starting from the schedule's own choice", async () => {
    const svc = scheduleService();
    const conectores = vi.fn(async () => [
      { id: "cal", nome: "Calendário", servico: "calendar", ligado: true },
      { id: "drv", nome: "Drive", ligado: true },
      { id: "off", nome: "Desligado", ligado: false },
    ]);
    render(
      withClient(
        { work: { ...svc.client.work, conectores } },
        <ScheduleForm
          existente={schedule({ id: "ag3", conectores: ["cal"] })}
          onGuardado={vi.fn()}
          onCancelar={vi.fn()}
        />,
      ),
    );
    await settle();
    const group = screen.getByRole("group", { name: "Conectores que a tarefa pode usar" });
    const chip = (name: string) => within(group).getByRole("button", { name });
    expect(chip("calendar").getAttribute("aria-pressed")).toBe("true");
    expect(chip("Drive").getAttribute("aria-pressed")).toBe("false");
    fireEvent.click(chip("Drive"));
    fireEvent.click(submit("Guardar alterações"));
    await settle();
    // Every connected connector chosen is sent as null: the schedule follows the user's connectors.
    expect(svc.agendamentos.atualizar).toHaveBeenCalledWith("ag3", expect.objectContaining({ conectores: null }));
  });

  it("updates the schedule being edited", async () => {
    const svc = show({ existente: schedule({ id: "ag9" }) });
    fireEvent.change(field("Título"), { target: { value: "Novo título" } });
    fireEvent.click(submit("Guardar alterações"));
    await settle();
    expect(svc.agendamentos.criar).not.toHaveBeenCalled();
    expect(svc.agendamentos.atualizar).toHaveBeenCalledWith("ag9", expect.objectContaining({ titulo: "Novo título" }));
    expect(svc.onGuardado).toHaveBeenCalledTimes(1);
  });

  it("reads «A guardar…» while saving, sends once, and keeps the fields and the server's message on failure", async () => {
    const svc = show({ inicial: { titulo: "Resumo", objetivo: "Resume tudo" } });
    const answer = deferred<WorkSchedule>();
    svc.agendamentos.criar.mockReturnValueOnce(answer.promise);
    fireEvent.click(submit());
    await settle();
    expect(isDisabled(screen.getByRole("button", { name: "A guardar…" }))).toBe(true);
    expect(isDisabled(screen.getByRole("button", { name: "Cancelar" }))).toBe(true);
    fireEvent.submit(screen.getByRole("form"));
    await act(async () => answer.reject(new ErroDoServidor("Atingiste o limite de agendamentos.", 409)));
    expect(svc.agendamentos.criar).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("alert").textContent).toBe("Atingiste o limite de agendamentos.");
    expect(valueOf("Título")).toBe("Resumo");
    expect(svc.onGuardado).not.toHaveBeenCalled();
  });

  it.each([new TypeError("Failed to fetch"), new Error("")])("falls back to its own text for %s", async (error) => {
    const svc = show({ inicial: { titulo: "Resumo", objetivo: "Resume tudo" } });
    svc.agendamentos.criar.mockRejectedValueOnce(error);
    fireEvent.click(submit());
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Não foi possível guardar.");
  });

  it("cancels without sending anything", () => {
    const svc = show({ inicial: { titulo: "Resumo", objetivo: "Resume tudo" } });
    fireEvent.click(screen.getByRole("button", { name: "Cancelar" }));
    expect(svc.onCancelar).toHaveBeenCalledTimes(1);
    expect(svc.agendamentos.criar).not.toHaveBeenCalled();
  });

  it("sends nothing on a client without schedules", async () => {
    const svc = show({ inicial: { titulo: "Resumo", objetivo: "Resume tudo" }, client: null });
    fireEvent.click(submit());
    await settle();
    expect(svc.agendamentos.criar).not.toHaveBeenCalled();
    expect(svc.onGuardado).not.toHaveBeenCalled();
  });
});
