// What the benchmarks that run several programs side by side share: how they end them, and how they print them (per
// program, each figure's median with every value it was taken from, then each program against the first).
import { median } from "../web/typingProbe.mjs";

/**
 * Prints `programs` ({binary, figures: {key: values}}) by `rows` ([label, key] pairs); `each` names what a value
 * stands for ("reply", "visit"), `digits` how each value is shown; the ratios are of the rows in `ratioRows` (all).
 */
export function printProgramFigures(programs, rows, { each, digits = 0, ratioRows = rows } = {}) {
  const width = Math.max(...rows.map(([label]) => label.length)) + 2;
  for (const { binary, figures } of programs) {
    console.log(`\n${binary}`);
    for (const [label, key] of rows) {
      const values = figures[key];
      const every = values.map((value) => value.toFixed(digits)).join(" ");
      console.log(`  ${label.padEnd(width)} ${median(values).toFixed(1).padStart(9)}   (every ${each}: ${every})`);
    }
  }
  for (const other of programs.slice(1)) {
    console.log(`\n${other.binary} / ${programs[0].binary}`);
    for (const [label, key] of ratioRows) {
      const ratio = median(other.figures[key]) / median(programs[0].figures[key]);
      console.log(`  ${label.padEnd(width)} ${`${ratio.toFixed(2)}×`.padStart(9)}`);
    }
  }
}

/** Signs each of `programs` ({app, home}) out, ends it and removes its home; then stops the stand-in. */
export async function endPrograms(programs, standin) {
  for (const program of programs) {
    await program.app.invoke("token_clear").catch(() => undefined);
    await program.app.close();
    program.home.remove();
  }
  await standin.close();
}
