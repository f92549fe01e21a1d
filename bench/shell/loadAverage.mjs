// The machine's load average, printed by the benchmarks at their start and end: the machine is shared, so only
// figures of one run compare.
import { loadavg } from "node:os";

/** The 1, 5 and 15 minute load averages, as "1.2 3.4 5.6". */
export function loadAverage() {
  return loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
}
