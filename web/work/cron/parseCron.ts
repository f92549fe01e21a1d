import { ErroCron } from "./ErroCron";
import { cronAliases } from "./cronTables";

export interface ParsedCron {
  /** The five-field text, aliases expanded. */
  readonly fonte: string;
  readonly campos: readonly [string, string, string, string, string];
  readonly minutos: readonly number[];
  readonly horas: readonly number[];
  readonly dias: readonly number[];
  readonly meses: readonly number[];
  /** 0 is Sunday. */
  readonly diasSemana: readonly number[];
  /** The day-of-month field begins with "*". */
  readonly diaLivre: boolean;
  /** The day-of-week field begins with "*". */
  readonly semanaLivre: boolean;
}

interface FieldSpec {
  readonly campo: string;
  readonly min: number;
  readonly max: number;
  /** Where "*" and "a/step" end; the day of week accepts 7 but runs to 6. */
  readonly end: number;
  readonly names?: readonly string[];
  readonly firstName?: number;
}

const MONTH_NAMES = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
const DAY_NAMES = ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"];

const FIELDS: readonly FieldSpec[] = [
  { campo: "minuto", min: 0, max: 59, end: 59 },
  { campo: "hora", min: 0, max: 23, end: 23 },
  { campo: "dia do mês", min: 1, max: 31, end: 31 },
  { campo: "mês", min: 1, max: 12, end: 12, names: MONTH_NAMES, firstName: 1 },
  { campo: "dia da semana", min: 0, max: 7, end: 6, names: DAY_NAMES, firstName: 0 },
];

const MAX_LENGTH = 120;
const TWO_DIGITS = /^\d{1,2}$/;

function codePoints(text: string): number {
  let count = 0;
  for (const _ of text) count++;
  return count;
}

function readValue(text: string, spec: FieldSpec): number {
  const named = spec.names?.indexOf(text.toUpperCase()) ?? -1;
  if (named >= 0) return named + (spec.firstName ?? 0);
  if (!TWO_DIGITS.test(text)) throw new ErroCron(`Valor inválido «${text}» no campo ${spec.campo}.`);
  const value = Number(text);
  if (value < spec.min || value > spec.max) {
    throw new ErroCron(`O ${spec.campo} tem de estar entre ${spec.min} e ${spec.max} (veio ${text}).`);
  }
  return value;
}

function readElement(element: string, spec: FieldSpec, into: Set<number>): void {
  if (element === "") throw new ErroCron(`Lista vazia no campo ${spec.campo}.`);
  const parts = element.split("/");
  if (parts.length > 2) throw new ErroCron(`Passo inválido em «${element}».`);
  const [range, stepText] = parts as [string, string | undefined];
  let step = 1;
  if (stepText !== undefined) {
    step = TWO_DIGITS.test(stepText) ? Number(stepText) : 0;
    if (step < 1) throw new ErroCron(`Passo inválido em «${element}».`);
  }
  let start: number;
  let end: number;
  if (range === "*") {
    start = spec.min;
    end = spec.end;
  } else if (range.includes("-")) {
    const ends = range.split("-");
    if (ends.length !== 2 || ends[0] === "" || ends[1] === "")
      throw new ErroCron(`Intervalo inválido em «${element}».`);
    start = readValue(ends[0] as string, spec);
    end = readValue(ends[1] as string, spec);
    if (start > end) {
      throw new ErroCron(`Intervalo ao contrário em «${element}» (usa ${ends[1]}-${ends[0]} ou uma lista).`);
    }
  } else {
    start = readValue(range, spec);
    end = stepText === undefined ? start : spec.end;
  }
  for (let value = start; value <= end; value += step) into.add(value === 7 && spec.max === 7 ? 0 : value);
}

/** Reads a five-field cron expression (or an "@" alias); throws `ErroCron` with the reason. */
export function parseCron(expression: unknown): ParsedCron {
  const text = (typeof expression === "string" ? expression : "").trim().replace(/\s+/g, " ");
  if (text === "") throw new ErroCron("Falta a expressão cron.");
  if (codePoints(text) > MAX_LENGTH) throw new ErroCron("Expressão cron demasiado longa.");
  let fonte = text;
  if (text.startsWith("@")) {
    const key = text.toLowerCase();
    if (!Object.hasOwn(cronAliases, key)) throw new ErroCron(`Atalho desconhecido: ${text}.`);
    fonte = cronAliases[key] as string;
  }
  const campos = fonte.split(" ");
  if (campos.length !== 5) {
    throw new ErroCron("Uma expressão cron tem 5 campos: minuto, hora, dia do mês, mês e dia da semana.");
  }
  const values = campos.map((field, i) => {
    const spec = FIELDS[i] as FieldSpec;
    const set = new Set<number>();
    for (const element of field.split(",")) readElement(element, spec, set);
    return [...set].sort((a, b) => a - b);
  }) as [number[], number[], number[], number[], number[]];
  const fields = campos as [string, string, string, string, string];
  return {
    fonte,
    campos: fields,
    minutos: values[0],
    horas: values[1],
    dias: values[2],
    meses: values[3],
    diasSemana: values[4],
    diaLivre: fields[2].startsWith("*"),
    semanaLivre: fields[4].startsWith("*"),
  };
}

export function isValidCron(expression: unknown): boolean {
  try {
    parseCron(expression);
    return true;
  } catch {
    return false;
  }
}

/** Whether a calendar date matches the day fields; `weekday` 0 is Sunday. */
export function matchesDay(cron: ParsedCron, month: number, day: number, weekday: number): boolean {
  if (!cron.meses.includes(month)) return false;
  const byDay = cron.dias.includes(day);
  const byWeekday = cron.diasSemana.includes(weekday);
  if (cron.diaLivre && cron.semanaLivre) return true;
  if (cron.diaLivre) return byWeekday;
  if (cron.semanaLivre) return byDay;
  return byDay || byWeekday;
}
