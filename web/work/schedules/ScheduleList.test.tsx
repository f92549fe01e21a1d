import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PlatformContext, type Platform } from "../../foundation";
import type { ScheduleRun, WorkSchedule } from "../records";
import { watchLinkDownloads } from "../files/testing/linkDownloads";
import { RunFiles } from "./RunFiles";
import { ScheduleList } from "./ScheduleList";
import { ScheduleRuns } from "./ScheduleRuns";
import { deferred, run, schedule, scheduleService, withClient } from "./testing/scheduleFixtures";

const settle = () => act(async () => undefined);
const button = (name: string | RegExp, scope: HTMLElement = document.body) =>
  within(scope).getByRole("button", { name });
const actions = (titulo: string) => screen.getByRole("group", { name: `Ações de ${titulo}` });
const item = (titulo: string) => screen.getByText(titulo).closest("li") as HTMLElement;

async function showList(list: WorkSchedule[], options: { limites?: unknown; inicial?: object } = {}) {
  const svc = scheduleService();
  svc.agendamentos.listar.mockResolvedValue({ agendamentos: list, limites: options.limites ?? { max: 10 } });
  const onOpen = vi.fn();
  render(withClient(svc.client, <ScheduleList onOpen={onOpen} inicial={options.inicial} />));
  await settle();
  return { ...svc, onOpen };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("ScheduleList", () => {
  it("says so on a client without schedules", () => {
    render(withClient(null, <ScheduleList onOpen={vi.fn()} />));
    expect(screen.getByText("Este servidor ainda não tem tarefas agendadas.")).toBeTruthy();
  });

  it("shows a failed load as its alert, and an empty list with its hint", async () => {
    const svc = scheduleService();
    svc.agendamentos.listar.mockRejectedValueOnce(new Error("rede"));
    render(withClient(svc.client, <ScheduleList onOpen={vi.fn()} />));
    expect(screen.getByRole("status").textContent).toBe(" A carregar…");
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Não foi possível carregar as tarefas agendadas.");
    expect(screen.queryByText(/Ainda não há tarefas agendadas/)).toBeNull();

    await showList([]);
    expect(screen.getByText(/^Ainda não há tarefas agendadas\. Cria uma aqui/)).toBeTruthy();
  });

  it("lists each schedule with its state, zone, next run and last result, and counts the active ones", async () => {
    await showList(
      [
        schedule({ id: "a", titulo: "Diária", proximaEm: "2026-12-17T09:00:00Z", ultimoResultado: "erro" }),
        schedule({
          id: "b",
          titulo: "Em Paris",
          estado: "pausado",
          descricao: "Dias úteis às 8h30",
          gatilho: { cron: "30 8 * * 1-5", fusoHorario: "Europe/Paris" },
        }),
        schedule({ id: "c", titulo: "Proposta", estado: "pendente" }),
        schedule({ id: "d", titulo: "Com erros", estado: "erro" }),
      ],
      { limites: { max: 10, intervaloMinimoMin: 120 } },
    );
    expect(screen.getByText("1 de 10 ativas · no máximo uma execução a cada 2 h")).toBeTruthy();
    expect(item("Diária").dataset.estado).toBe("ativo");
    expect(within(item("Diária")).getByText("Ativa")).toBeTruthy();
    expect(within(item("Diária")).getByText(/^Próxima: .+ · Última: falhou$/)).toBeTruthy();
    expect(within(item("Em Paris")).getByText("Dias úteis às 8h30 (Europe/Paris)")).toBeTruthy();
    expect(within(item("Em Paris")).getByText("Pausada")).toBeTruthy();
    expect(within(item("Proposta")).getByText("Por confirmar")).toBeTruthy();
    expect(within(item("Proposta")).getByText("Proposta pelo agente — confirma para começar.")).toBeTruthy();
    expect(within(item("Com erros")).getByText("Pausada por erros")).toBeTruthy();

    const buttons = (titulo: string) =>
      within(actions(titulo))
        .getAllByRole("button")
        .map((b) => b.textContent);
    expect(buttons("Diária")).toEqual(["Pausar", "Executar agora", "Editar", "Execuções", ""]);
    expect(buttons("Em Paris")).toEqual(["Retomar", "Executar agora", "Editar", "Execuções", ""]);
    expect(buttons("Com erros")[0]).toBe("Retomar");
    // A proposal is confirmed, never run by hand.
    expect(buttons("Proposta")).toEqual(["Confirmar", "Editar", "Execuções", ""]);
  });

  it.each<[string, WorkSchedule["estado"], string, string]>([
    ["Pausar", "ativo", "pausado", "Pausada"],
    ["Retomar", "pausado", "ativo", "Ativa"],
    ["Retomar", "erro", "ativo", "Ativa"],
    ["Confirmar", "pendente", "ativo", "Ativa"],
  ])("%s on a schedule in %s asks for %s and shows the answer", async (action, from, to, label) => {
    const svc = await showList([schedule({ estado: from })]);
    fireEvent.click(button(action, actions("Resumo da manhã")));
    await settle();
    expect(svc.agendamentos.atualizar).toHaveBeenCalledWith("ag1", { estado: to });
    expect(within(item("Resumo da manhã")).getByText(label)).toBeTruthy();
  });

  it("sends nothing when the delete is not confirmed, and removes the schedule when it is", async () => {
    const svc = await showList([schedule()]);
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(false);
    fireEvent.click(button("Apagar Resumo da manhã"));
    expect(confirm).toHaveBeenCalledWith("Apagar «Resumo da manhã»? As conversas das execuções ficam.");
    expect(svc.agendamentos.apagar).not.toHaveBeenCalled();
    confirm.mockReturnValue(true);
    fireEvent.click(button("Apagar Resumo da manhã"));
    await settle();
    expect(svc.agendamentos.apagar).toHaveBeenCalledWith("ag1");
    expect(screen.queryByText("Resumo da manhã")).toBeNull();
  });

  it("runs a schedule once however quickly it is clicked, then opens its runs with the new one and reloads", async () => {
    const svc = await showList([schedule()]);
    const started = deferred<ScheduleRun>();
    svc.agendamentos.executar.mockReturnValueOnce(started.promise);
    const runNow = button("Executar agora");
    fireEvent.click(runNow);
    fireEvent.click(runNow);
    await settle();
    expect(svc.agendamentos.executar).toHaveBeenCalledTimes(1);
    expect(svc.agendamentos.executar.mock.calls[0]?.[1]).toMatch(/.+/);
    for (const b of within(actions("Resumo da manhã")).getAllByRole("button").slice(0, 2))
      expect((b as HTMLButtonElement).disabled).toBe(true);

    svc.agendamentos.execucoes.mockResolvedValue({
      execucoes: [run({ id: "m1", manual: true, resultado: "na_fila" })],
    });
    await act(async () => started.resolve(run({ id: "m1", manual: true, resultado: "na_fila" })));
    await settle();
    expect(screen.getByRole("status").textContent).toBe("«Resumo da manhã» está na fila. Avisamos-te quando terminar.");
    expect(button("Execuções").getAttribute("aria-expanded")).toBe("true");
    const runs = screen.getByRole("list", { name: "Execuções" });
    expect(within(runs).getByText(/ · manual$/)).toBeTruthy();
    expect(within(runs).getByText("Na fila")).toBeTruthy();
    expect(svc.agendamentos.listar).toHaveBeenCalledTimes(2);
  });

  it("reads the runs again when a run starts while they are already open", async () => {
    const svc = await showList([schedule()]);
    fireEvent.click(button("Execuções"));
    await settle();
    expect(screen.getByText("Ainda não correu.")).toBeTruthy();
    svc.agendamentos.execucoes.mockResolvedValue({
      execucoes: [run({ id: "m1", manual: true, resultado: "na_fila" })],
    });
    fireEvent.click(button("Executar agora"));
    await settle();
    await settle();
    expect(svc.agendamentos.execucoes).toHaveBeenCalledTimes(2);
    expect(within(screen.getByRole("list", { name: "Execuções" })).getByText("Na fila")).toBeTruthy();
  });

  it("keeps one schedule's runs open at a time", async () => {
    await showList([schedule({ id: "a", titulo: "Um" }), schedule({ id: "b", titulo: "Dois" })]);
    fireEvent.click(button("Execuções", actions("Um")));
    fireEvent.click(button("Execuções", actions("Dois")));
    await settle();
    expect(button("Execuções", actions("Um")).getAttribute("aria-expanded")).toBe("false");
    expect(button("Execuções", actions("Dois")).getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(button("Execuções", actions("Dois")));
    expect(screen.queryByText("Ainda não correu.")).toBeNull();
  });

  it.each([
    [new Error("O agendamento está pausado por erros."), "O agendamento está pausado por erros."],
    [new TypeError("Failed to fetch"), "Não foi possível concluir."],
  ])("shows a failed action as %s and lets the next action clear it", async (failure, message) => {
    const svc = await showList([schedule()]);
    svc.agendamentos.atualizar.mockRejectedValueOnce(failure);
    fireEvent.click(button("Pausar"));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe(message);
    fireEvent.click(button("Pausar"));
    await settle();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("puts a new schedule first with its description, and an edited one in its place", async () => {
    const svc = await showList([schedule({ id: "a", titulo: "Antiga" })], {
      limites: { max: 3, intervaloMinimoMin: 30 },
    });
    fireEvent.click(button("Nova tarefa agendada"));
    expect(screen.getByRole("form", { name: "Nova tarefa agendada" })).toBeTruthy();
    expect(screen.queryByText("Antiga")).toBeNull();
    fireEvent.change(screen.getByLabelText("Título"), { target: { value: "Nova" } });
    fireEvent.change(screen.getByLabelText("O que o agente deve fazer"), { target: { value: "Faz isto" } });
    fireEvent.click(button("Criar tarefa agendada"));
    await settle();
    expect(screen.getByRole("status").textContent).toBe("«Nova» agendada: todos os dias às 9h.");
    expect(screen.getAllByRole("listitem").map((li) => within(li).getByRole("strong").textContent)).toEqual([
      "Nova",
      "Antiga",
    ]);

    fireEvent.click(button("Editar", actions("Antiga")));
    expect(screen.getByRole("form", { name: "Editar tarefa agendada" })).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Título"), { target: { value: "Renomeada" } });
    fireEvent.click(button("Guardar alterações"));
    await settle();
    expect(svc.agendamentos.atualizar).toHaveBeenCalledWith("a", expect.objectContaining({ titulo: "Renomeada" }));
    expect(screen.getByRole("status").textContent).toBe("Alterações guardadas.");
    expect(screen.getAllByRole("listitem").map((li) => within(li).getByRole("strong").textContent)).toEqual([
      "Nova",
      "Renomeada",
    ]);
  });

  it("opens the form at once with the initial values, and cancelling returns to the list", async () => {
    await showList([schedule()], { inicial: { titulo: "De uma tarefa", objetivo: "Repete isto" } });
    expect(screen.getByLabelText<HTMLInputElement>("Título").value).toBe("De uma tarefa");
    fireEvent.click(button("Cancelar"));
    expect(screen.getByText("Resumo da manhã")).toBeTruthy();
  });

  it("hands the frequency check the service's limits", async () => {
    await showList([], { limites: { max: 10, intervaloMinimoMin: 120 } });
    fireEvent.click(button("Nova tarefa agendada"));
    fireEvent.click(screen.getByRole("radio", { name: "Personalizado (cron)" }));
    fireEvent.change(screen.getByLabelText(/Expressão cron/), { target: { value: "0 * * * *" } });
    expect(screen.getByRole("alert").textContent).toContain("120 min");
  });
});

describe("ScheduleRuns", () => {
  function showRuns(answer: Promise<unknown>, platform: Platform | null = null) {
    const svc = scheduleService();
    svc.agendamentos.execucoes.mockReturnValue(answer);
    const onOpen = vi.fn();
    render(
      withClient(
        svc.client,
        <PlatformContext.Provider value={platform}>
          <ScheduleRuns id="ag1" fuso="UTC" onOpen={onOpen} />
        </PlatformContext.Provider>,
      ),
    );
    return { ...svc, onOpen };
  }

  it("lists each run with its time in the zone, result, detail, files and conversation", async () => {
    const svc = showRuns(
      Promise.resolve({
        execucoes: [
          run({ id: "r1", resultado: "erro", detalhe: "O site não abriu.", agendadaPara: "2026-12-16T09:00:00Z" }),
          run({
            id: "r2",
            manual: true,
            resultado: "concluida",
            conversationId: "c9",
            ficheiros: [{ id: "f1", nome: "resumo.md", url: "/api/work/files/f1" }],
          }),
          run({ id: "r3", resultado: "nova" as never }),
        ],
      }),
    );
    expect(screen.getByRole("status").textContent).toBe(" A carregar…");
    await settle();
    const items = within(screen.getByRole("list", { name: "Execuções" })).getAllByRole("listitem", { hidden: true });
    const runs = items.filter((li) => li.dataset.resultado !== undefined);
    expect(runs.map((li) => li.dataset.resultado)).toEqual(["erro", "concluida", "nova"]);
    expect(runs[0]?.textContent).toMatch(/09:00Falhou.*O site não abriu\.$/);
    expect(within(runs[1] as HTMLElement).getByText(/ · manual$/)).toBeTruthy();
    expect(within(runs[1] as HTMLElement).getByText("1 ficheiro pronto")).toBeTruthy();
    expect(within(runs[2] as HTMLElement).getByText("nova")).toBeTruthy();
    expect(within(runs[0] as HTMLElement).queryByRole("button", { name: "Abrir" })).toBeNull();
    fireEvent.click(button("Abrir", runs[1]));
    expect(svc.onOpen).toHaveBeenCalledWith("c9");
    expect(svc.agendamentos.execucoes).toHaveBeenCalledWith("ag1");
  });

  it.each<[string, () => Promise<unknown>, string]>([
    ["none", () => Promise.resolve({ execucoes: [] }), "Ainda não correu."],
    ["a failure", () => Promise.reject(new Error("rede")), "Não foi possível ler as execuções."],
  ])("shows %s", async (_name, answer, text) => {
    showRuns(answer());
    await settle();
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("RunFiles", () => {
  const files = [
    { id: "f1", nome: "a.pdf", url: "/api/work/files/f1" },
    { id: "f2", nome: "b.md", url: "/api/work/files/f2" },
  ];

  it.each<[string, boolean]>([
    ["inside the app", true],
    ["on a plain page", false],
  ])(
    "counts the files and downloads one %s through a link named after it, busy meanwhile, its URL released 30 s later",
    async (_where, inApp) => {
      vi.useFakeTimers();
      const links = watchLinkDownloads();
      const svc = scheduleService();
      const blob = deferred<Blob>();
      svc.fileBlob.mockReturnValueOnce(blob.promise);
      const saveBlob = vi.fn(async () => undefined);
      render(
        withClient(
          svc.client,
          <PlatformContext.Provider value={inApp ? ({ saveBlob } as unknown as Platform) : null}>
            <RunFiles ficheiros={files} />
          </PlatformContext.Provider>,
        ),
      );
      expect(screen.getByText("2 ficheiros prontos")).toBeTruthy();
      fireEvent.click(button("Descarregar b.md"));
      await settle();
      expect(svc.fileBlob).toHaveBeenCalledWith("/api/work/files/f2");
      expect((button("Descarregar b.md") as HTMLButtonElement).disabled).toBe(true);
      const bytes = new Blob(["# b"]);
      blob.resolve(bytes);
      await settle();
      expect(links.blobs).toEqual([bytes]);
      expect(links.clicks).toEqual([{ href: "blob:descarga-1", download: "b.md", attached: true }]);
      expect(saveBlob).not.toHaveBeenCalled();
      expect((button("Descarregar b.md") as HTMLButtonElement).disabled).toBe(false);
      await act(async () => vi.advanceTimersByTimeAsync(29_999));
      expect(links.revoke).not.toHaveBeenCalled();
      await act(async () => vi.advanceTimersByTimeAsync(1));
      expect(links.revoke).toHaveBeenCalledWith("blob:descarga-1");
      vi.useRealTimers();
    },
  );

  it("names the file that failed, and cannot download on a client without files", async () => {
    const svc = scheduleService();
    svc.fileBlob.mockRejectedValueOnce(new Error("Ficheiro inválido."));
    render(withClient(svc.client, <RunFiles ficheiros={files} />));
    fireEvent.click(button("Descarregar a.pdf"));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Não foi possível descarregar a.pdf.");

    render(withClient({ work: { agendamentos: svc.agendamentos } }, <RunFiles ficheiros={files.slice(0, 1)} />));
    expect(screen.getByText("1 ficheiro pronto")).toBeTruthy();
    expect((screen.getAllByRole("button", { name: "Descarregar a.pdf" })[1] as HTMLButtonElement).disabled).toBe(true);
  });
});
