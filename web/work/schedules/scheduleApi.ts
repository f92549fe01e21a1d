import type { ScheduleRun, WorkSchedule } from "../records";

/** The service's schedules as these views use them; the API client's `work.agendamentos` fits it. */
export interface ScheduleApi {
  readonly listar: () => Promise<unknown>;
  readonly criar: (body: Record<string, unknown>) => Promise<WorkSchedule>;
  readonly atualizar: (id: string, patch: Record<string, unknown>) => Promise<WorkSchedule>;
  readonly apagar: (id: string) => Promise<unknown>;
  readonly executar: (id: string, requestId: string) => Promise<ScheduleRun>;
  readonly execucoes: (id: string, cursor?: string) => Promise<unknown>;
}

/** What the schedule views read from the client: each member is null where the client lacks it. */
export interface ScheduleClient {
  readonly agendamentos: ScheduleApi | null;
  readonly fileBlob: ((path: string) => Promise<Blob>) | null;
}

type ClientShape = {
  readonly work?: { readonly agendamentos?: ScheduleApi; readonly fileBlob?: (path: string) => Promise<Blob> };
};

export function scheduleClient(transport: unknown): ScheduleClient {
  const work = (transport as ClientShape | null)?.work;
  return { agendamentos: work?.agendamentos ?? null, fileBlob: work?.fileBlob ?? null };
}
