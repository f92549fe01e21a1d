// Texts built from a schedule and its limits for the list and the proposal card.

import { defaultTimeZone } from "../cron/cronTables";
import { DEFAULT_MIN_INTERVAL_MIN } from "../cron/schedulePreview";
import { formatRunTime } from "../cron/zonedTime";
import { formatNumber } from "../format";
import type { ScheduleLimits, WorkSchedule } from "../records";
import { listTexts, runResultLabels } from "./scheduleTexts";

/** The service's minimum gap between runs, in minutes; 60 when it names none. */
export function minimumInterval(limites: Partial<ScheduleLimits> | null | undefined): number {
  const value = limites?.intervaloMinimoMin;
  return typeof value === "number" && Number.isFinite(value) ? value : DEFAULT_MIN_INTERVAL_MIN;
}

/** "<active> de <max> ativas · no máximo uma execução a cada 2 h"; empty until the limits are known. */
export function limitsLine(agendamentos: readonly WorkSchedule[], limites: ScheduleLimits | null): string {
  if (limites === null) return "";
  const ativos = agendamentos.filter((schedule) => schedule.estado === "ativo").length;
  const min = minimumInterval(limites);
  const every = min >= 60 ? `${formatNumber(min / 60)} h` : `${formatNumber(min)} min`;
  return `${ativos} de ${formatNumber(limites.max)} ativas · no máximo uma execução a cada ${every}`;
}

/** The schedule's zone, named only when it is not Lisbon's. */
export function zoneOf(schedule: WorkSchedule): string {
  const zone = (schedule as Partial<WorkSchedule>).gatilho?.fusoHorario;
  return typeof zone === "string" && zone !== "" ? zone : defaultTimeZone;
}

export function zoneSuffix(zone: string): string {
  return zone === defaultTimeZone ? "" : ` (${zone})`;
}

/** "Próxima: …", the proposal's call to confirm, or "Sem próxima execução", then the last run when there is one. */
export function whenLine(schedule: WorkSchedule): string {
  const zone = zoneOf(schedule);
  const next = schedule.proximaEm
    ? listTexts.next + formatRunTime(schedule.proximaEm, zone)
    : schedule.estado === "pendente"
      ? listTexts.proposed
      : listTexts.noNext;
  const result = schedule.ultimoResultado;
  if (!result) return next;
  const label = (runResultLabels[result] as string | undefined) ?? result;
  const at = schedule.ultimaEm ? ` (${formatRunTime(schedule.ultimaEm, zone)})` : "";
  return `${next}${listTexts.last}${label.toLowerCase()}${at}`;
}
