import { describeCron } from "./describeCron";
import { ErroCron } from "./ErroCron";
import { minRunInterval, nextRuns } from "./nextRun";
import { parseCron } from "./parseCron";
import { formatRunTime } from "./zonedTime";

/** Minutes between two runs that the service allows when it names no limit. */
export const DEFAULT_MIN_INTERVAL_MIN = 60;
const PREVIEW_RUNS = 3;

export type SchedulePreview =
  | { readonly erro: string }
  | {
      readonly descricao: string;
      /** The next runs in the zone, joined with " · ", or "—" when none comes. */
      readonly proximas: string;
      /** Runs come more often than the service allows. */
      readonly frequente: boolean;
      /** The service's minimum, in minutes, that `frequente` was measured against. */
      readonly intervaloMinimoMin: number;
    };

/**
 * What the schedule form shows under the expression. Never throws: a bad expression or a zone the platform
 * does not know comes back as the error, which also keeps the form from saving.
 */
export function schedulePreview(
  cron: string,
  zone: string,
  limites?: { readonly intervaloMinimoMin?: unknown } | null,
  now: Date | number = Date.now(),
): SchedulePreview {
  try {
    const parsed = parseCron(cron);
    const runs = nextRuns(parsed, zone, now, PREVIEW_RUNS);
    const limit = limites?.intervaloMinimoMin;
    const intervaloMinimoMin = typeof limit === "number" && Number.isFinite(limit) ? limit : DEFAULT_MIN_INTERVAL_MIN;
    return {
      descricao: describeCron(parsed),
      proximas: runs.length > 0 ? runs.map((run) => formatRunTime(run, zone)).join(" · ") : "—",
      frequente: minRunInterval(parsed, zone, now) < intervaloMinimoMin * 60_000,
      intervaloMinimoMin,
    };
  } catch (error) {
    return { erro: error instanceof ErroCron ? error.message : "Expressão inválida." };
  }
}
