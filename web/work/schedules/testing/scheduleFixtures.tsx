import type { ReactNode } from "react";
import { vi } from "vitest";
import { TransportContext, type ApiClient } from "../../../foundation";
import type { ScheduleRun, WorkSchedule } from "../../records";

/** A schedule as the service sends it, with the members a test changes. */
export function schedule(fields: Partial<WorkSchedule> = {}): WorkSchedule {
  return {
    id: "ag1",
    titulo: "Resumo da manhã",
    objetivo: "Resume as issues novas",
    descricao: "Todos os dias às 9h",
    estado: "ativo",
    gatilho: { cron: "0 9 * * *", fusoHorario: "Europe/Lisbon" },
    modoAprovacao: "automatico",
    marca: "tiska",
    sites: [],
    conectores: null,
    avisos: { fim: true, precisaDeMim: true },
    politicaSessao: "nova",
    ...fields,
  };
}

export function run(fields: Partial<ScheduleRun> = {}): ScheduleRun {
  return { id: "ex1", agendadaPara: "2026-12-16T09:00:00Z", manual: false, resultado: "concluida", ...fields };
}

/** A fake of the client's schedules; every call resolves at once unless the test replaces it. */
export function scheduleService() {
  const agendamentos = {
    listar: vi.fn(async (): Promise<unknown> => ({ agendamentos: [], limites: { max: 10, intervaloMinimoMin: 60 } })),
    criar: vi.fn(async (body: Record<string, unknown>) =>
      schedule({ id: "novo", titulo: String(body.titulo), descricao: "Todos os dias às 9h" }),
    ),
    atualizar: vi.fn(async (id: string, patch: Record<string, unknown>) => schedule({ id, ...patch })),
    apagar: vi.fn(async (_id: string): Promise<unknown> => undefined),
    executar: vi.fn(async (_id: string, _requestId: string) =>
      run({ id: "manual", manual: true, resultado: "na_fila" }),
    ),
    execucoes: vi.fn(async (_id: string, _cursor?: string): Promise<unknown> => ({ execucoes: [] })),
  };
  const fileBlob = vi.fn(async (_path: string) => new Blob(["dados"]));
  return { agendamentos, fileBlob, client: { work: { agendamentos, fileBlob } } };
}

/** Renders inside a client; `null` stands for a client without schedules. */
export function withClient(client: unknown, node: ReactNode) {
  return (
    <TransportContext.Provider value={(client ?? { work: {} }) as unknown as ApiClient}>
      {node}
    </TransportContext.Provider>
  );
}

/** A promise the test settles by hand. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}
