import { parseCron } from "./parseCron";
import type { ParsedCron } from "./parseCron";

const MONTHS = [
  "janeiro",
  "fevereiro",
  "março",
  "abril",
  "maio",
  "junho",
  "julho",
  "agosto",
  "setembro",
  "outubro",
  "novembro",
  "dezembro",
];
const WEEKDAYS = ["domingo", "segunda", "terça", "quarta", "quinta", "sexta", "sábado"];
const WEEKDAYS_PLURAL = ["domingos", "segundas", "terças", "quartas", "quintas", "sextas", "sábados"];
const WEEKDAYS_PLURAL_LONG = [
  "domingos",
  "segundas-feiras",
  "terças-feiras",
  "quartas-feiras",
  "quintas-feiras",
  "sextas-feiras",
  "sábados",
];

/** "a", "a e b", "a, b e c". */
function listOf(words: readonly string[]): string {
  if (words.length <= 1) return words.join("");
  return `${words.slice(0, -1).join(", ")} e ${words.at(-1) as string}`;
}

/** "9h", "8h30", "0h". */
function hourText(hour: number, minute = 0): string {
  return minute === 0 ? `${hour}h` : `${hour}h${String(minute).padStart(2, "0")}`;
}

function isUnbrokenRun(values: readonly number[], atLeast = 3): boolean {
  return values.length >= atLeast && values.every((v, i) => i === 0 || v === (values[i - 1] as number) + 1);
}

function stepOf(field: string): number | null {
  const match = /^\*\/(\d+)$/.exec(field);
  return match ? Number(match[1]) : null;
}

function timePart(cron: ParsedCron): { text: string; frequent: boolean } {
  const { minutos, horas } = cron;
  const everyMinute = minutos.length === 60;
  const everyHour = horas.length === 24;
  const minuteStep = stepOf(cron.campos[0]);
  const hourStep = stepOf(cron.campos[1]);
  const first = horas[0] as number;
  const last = horas.at(-1) as number;

  if (everyMinute && everyHour) return { text: "a cada minuto", frequent: true };
  if (minuteStep !== null && everyHour) return { text: `a cada ${minuteStep} minutos`, frequent: true };
  if (minutos.length === 1) {
    const m = minutos[0] as number;
    if (everyHour) return { text: m === 0 ? "de hora a hora" : `de hora a hora, ao minuto ${m}`, frequent: true };
    if (hourStep !== null) {
      return { text: `a cada ${hourStep} horas${m === 0 ? "" : `, ao minuto ${m}`}`, frequent: true };
    }
    if (horas.length <= 6) return { text: `às ${listOf(horas.map((h) => hourText(h, m)))}`, frequent: false };
    if (isUnbrokenRun(horas)) {
      return { text: `de hora a hora das ${hourText(first, m)} às ${hourText(last, m)}`, frequent: true };
    }
  }
  if (horas.length === 1 && minutos.length <= 4 && minuteStep === null) {
    return { text: `às ${listOf(minutos.map((m) => hourText(first, m)))}`, frequent: false };
  }
  const minutes = minuteStep !== null ? `a cada ${minuteStep} minutos` : `aos minutos ${listOf(minutos.map(String))}`;
  if (everyHour) return { text: minutes, frequent: true };
  const hours = isUnbrokenRun(horas)
    ? `das ${hourText(first)} às ${hourText(last)}`
    : `às ${listOf(horas.map((h) => hourText(h)))}`;
  return { text: `${minutes}, ${hours}`, frequent: true };
}

function weekdayPart(days: readonly number[]): string {
  const key = days.join(",");
  if (key === "1,2,3,4,5") return "dias úteis";
  if (key === "0,6") return "fins de semana";
  if (days.length === 7) return "";
  if (days.length === 1) {
    const day = days[0] as number;
    return `${day === 0 || day === 6 ? "todos os" : "todas as"} ${WEEKDAYS_PLURAL_LONG[day]}`;
  }
  if (isUnbrokenRun(days)) return `de ${WEEKDAYS[days[0] as number]} a ${WEEKDAYS[days.at(-1) as number]}`;
  const weekendOnly = days.every((day) => day === 0 || day === 6);
  return `${weekendOnly ? "aos" : "às"} ${listOf(days.map((day) => WEEKDAYS_PLURAL[day] as string))}`;
}

function monthDayPart(days: readonly number[]): string {
  if (days.length === 1) return `no dia ${days[0]}`;
  if (isUnbrokenRun(days)) return `do dia ${days[0]} ao dia ${days.at(-1)}`;
  return `nos dias ${listOf(days.map(String))}`;
}

function monthsPart(months: readonly number[]): string {
  if (months.length === 12) return "";
  const names = months.map((month) => MONTHS[month - 1] as string);
  return isUnbrokenRun(months) ? `de ${names[0]} a ${names.at(-1)}` : `em ${listOf(names)}`;
}

function dayPart(cron: ParsedCron): string {
  const weekday = cron.semanaLivre ? "" : weekdayPart(cron.diasSemana);
  const monthDay = cron.diaLivre ? "" : monthDayPart(cron.dias);
  const months = monthsPart(cron.meses);
  if (monthDay !== "") {
    const withMonths = `${monthDay}${months ? ` ${months}` : " de cada mês"}`;
    return weekday !== "" ? `${withMonths} ou ${weekday}` : withMonths;
  }
  if (weekday !== "") return months ? `${weekday} ${months}` : weekday;
  return months ? `todos os dias ${months}` : "todos os dias";
}

/** The expression in Portuguese words ("Dias úteis às 8h30"); throws `ErroCron` for a bad expression. */
export function describeCron(cron: string | ParsedCron): string {
  const parsed = typeof cron === "string" ? parseCron(cron) : cron;
  const time = timePart(parsed);
  const days = dayPart(parsed);
  const joined = time.frequent && days === "todos os dias" ? time.text : `${days}, ${time.text}`;
  const text = joined.replace(", às", " às").replace(/\s+/g, " ").trim();
  return text.charAt(0).toUpperCase() + text.slice(1);
}
