// The service's schedule answers, read as they come: only what is not an object is dropped.

import type { ScheduleLimits, ScheduleRun, WorkSchedule } from "../records";

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

function objects<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value.filter(isObject) as T[]) : [];
}

/** The answer of `listar`: the schedules and, when the service names them, the limits. */
export function readScheduleList(answer: unknown): { agendamentos: WorkSchedule[]; limites: ScheduleLimits | null } {
  const list = isObject(answer) ? answer : {};
  const limites = isObject(list.limites) && typeof list.limites.max === "number" ? list.limites : null;
  return {
    agendamentos: objects<WorkSchedule>(list.agendamentos).filter((item) => typeof item.id === "string"),
    limites: limites as ScheduleLimits | null,
  };
}

/** The runs of the first page of `execucoes`. */
export function readScheduleRuns(answer: unknown): ScheduleRun[] {
  return objects<ScheduleRun>(isObject(answer) ? answer.execucoes : null).filter((run) => typeof run.id === "string");
}
