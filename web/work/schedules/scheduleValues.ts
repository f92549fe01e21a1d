// The schedule form's values: where they start, the zones offered, and the body a save sends.

import { defaultTimeZone, schedulePresets, scheduleTimeZones } from "../cron/cronTables";
import { isValidTimeZone } from "../cron/zonedTime";
import type { ApprovalMode, SessionPolicy, WorkSchedule, WorkScheduleBody, WorkTask } from "../records";
import { formTexts } from "./scheduleTexts";

const TITLE_MAX = 80;

/** Values a new schedule starts from (a task to repeat, a proposal); every member may be missing. */
export type ScheduleInitial = {
  readonly titulo?: string;
  readonly objetivo?: string;
  readonly cron?: string;
  readonly fusoHorario?: string;
  readonly modoAprovacao?: ApprovalMode;
  readonly marca?: string;
  readonly sites?: readonly string[];
  readonly conectores?: readonly string[] | null;
  readonly avisos?: { readonly fim?: boolean; readonly precisaDeMim?: boolean };
  readonly politicaSessao?: SessionPolicy;
  /** The task session the schedule repeats. */
  readonly origemSessionId?: string;
};

export type ScheduleFormValues = {
  titulo: string;
  objetivo: string;
  cron: string;
  /** The expression field is shown instead of a preset. */
  personalizado: boolean;
  fusoHorario: string;
  modoAprovacao: ApprovalMode;
  marca: string;
  /** One site per line, as the user edits them. */
  sites: string;
  conectores: string[] | null;
  fim: boolean;
  precisaDeMim: boolean;
  politicaSessao: SessionPolicy;
};

const text = (value: unknown, fallback: string): string => (typeof value === "string" ? value : fallback);
const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];

function fromSchedule(schedule: WorkSchedule): ScheduleInitial {
  // Schedules come from the service as they are; a missing member falls back to the form's default.
  const raw = schedule as Partial<WorkSchedule>;
  return {
    titulo: raw.titulo,
    objetivo: raw.objetivo,
    cron: raw.gatilho?.cron,
    fusoHorario: raw.gatilho?.fusoHorario,
    modoAprovacao: raw.modoAprovacao,
    marca: raw.marca,
    sites: raw.sites,
    conectores: raw.conectores,
    avisos: raw.avisos,
    politicaSessao: raw.politicaSessao,
  };
}

/** Where the form starts: the schedule being edited, else the initial values, else the defaults. */
export function startingValues(existente?: WorkSchedule | null, inicial?: ScheduleInitial | null): ScheduleFormValues {
  const from = existente ? fromSchedule(existente) : (inicial ?? {});
  const firstPreset = schedulePresets[0]?.cron ?? "0 9 * * *";
  const cron = text(from.cron, "");
  const conectores = Array.isArray(from.conectores) ? texts(from.conectores) : null;
  return {
    titulo: text(from.titulo, ""),
    objetivo: text(from.objetivo, ""),
    cron: cron !== "" ? cron : firstPreset,
    personalizado: cron !== "" && !schedulePresets.some((preset) => preset.cron === cron),
    fusoHorario: text(from.fusoHorario, "") || defaultTimeZone,
    modoAprovacao: from.modoAprovacao === "manual" ? "manual" : "automatico",
    marca: text(from.marca, "") || "tiska",
    sites: texts(from.sites).join("\n"),
    conectores,
    fim: from.avisos?.fim !== false,
    precisaDeMim: from.avisos?.precisaDeMim !== false,
    politicaSessao: from.politicaSessao === "continuar" ? "continuar" : "nova",
  };
}

export type ZoneChoice = { readonly value: string; readonly label: string };

/** The offered zones, then the platform's own when valid, then the current value, each once. */
export function zoneChoices(current: string, platformZone: string | undefined): ZoneChoice[] {
  const zones = [...scheduleTimeZones];
  if (platformZone !== undefined && isValidTimeZone(platformZone)) zones.push(platformZone);
  if (current !== "") zones.push(current);
  return [...new Set(zones)].map((zone) => ({
    value: zone,
    label: zone === defaultTimeZone ? formTexts.lisbon : zone,
  }));
}

/** The platform's own zone, or undefined where the engine names none. */
export function platformTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone;
  } catch {
    return undefined;
  }
}

/** The sites field split at white space and commas. */
export function splitSites(sites: string): string[] {
  return sites.split(/[\s,]+/).filter((site) => site !== "");
}

/** The submit button waits for a title and a goal of at least 3 characters. */
export function canSave(values: ScheduleFormValues, saving: boolean): boolean {
  return !saving && values.titulo.trim() !== "" && values.objetivo.trim().length >= 3;
}

/** What a save sends; the expression goes as typed, the service reads it itself. */
export function scheduleBody(values: ScheduleFormValues, inicial?: ScheduleInitial | null): WorkScheduleBody {
  const body: WorkScheduleBody = {
    titulo: values.titulo.trim(),
    objetivo: values.objetivo.trim(),
    cron: values.cron,
    fusoHorario: values.fusoHorario,
    modoAprovacao: values.modoAprovacao,
    marca: values.marca,
    sites: splitSites(values.sites),
    conectores: values.conectores,
    avisos: { fim: values.fim, precisaDeMim: values.precisaDeMim },
    politicaSessao: values.politicaSessao,
  };
  const origem = inicial?.origemSessionId;
  return typeof origem === "string" && origem !== "" ? { ...body, origemSessionId: origem } : body;
}

/** A finished task offered as a new schedule ("Repetir esta tarefa…"). */
export function repeatInitial(task: WorkTask): ScheduleInitial {
  const goal = task.goal;
  const initial: ScheduleInitial = {
    titulo: Array.from(goal.replace(/\s+/g, " ").trim()).slice(0, TITLE_MAX).join(""),
    objetivo: goal,
    sites: [task.url ?? "", ...task.sites].filter((site) => site.trim() !== ""),
    conectores: task.conectoresPedidos,
    modoAprovacao: "automatico",
  };
  return task.sessionId !== null ? { ...initial, origemSessionId: task.sessionId } : initial;
}
