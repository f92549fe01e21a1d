#!/usr/bin/env node
// Time per call of the cron run search and the command classifier, in Node. Run on demand:
//   node bench/web/agentLogic.mjs
// Needs the web project's packages (cd web && npm ci). Prints figures; asserts nothing.

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { performance } from "node:perf_hooks";

const here = dirname(fileURLToPath(import.meta.url));
const web = resolve(here, "../../web");
const require = createRequire(join(web, "package.json"));
const { rolldown } = await import(pathToFileURL(require.resolve("rolldown")).href);

// The modules are TypeScript: bundle the two entry points into one temporary ES module.
const scratch = mkdtempSync(join(tmpdir(), "vadivari-bench-"));
let lib;
try {
  const entry = join(scratch, "entry.ts");
  writeFileSync(
    entry,
    `export { nextRuns } from ${JSON.stringify(join(web, "work/cron/nextRun.ts"))};\n` +
      `export { parseCron as parse } from ${JSON.stringify(join(web, "work/cron/parseCron.ts"))};\n` +
      `export { classifyCommand } from ${JSON.stringify(join(web, "code/classifyCommand.ts"))};\n`,
  );
  const bundle = await rolldown({ input: entry, logLevel: "silent" });
  const out = join(scratch, "bench-lib.mjs");
  await bundle.write({ file: out, format: "esm" });
  await bundle.close();
  lib = await import(pathToFileURL(out).href);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
const { nextRuns, parse, classifyCommand } = lib;

function measure(label, calls, fn) {
  for (let i = 0; i < Math.min(calls, 20); i++) fn(i); // warm-up
  const start = performance.now();
  for (let i = 0; i < calls; i++) fn(i);
  const ms = performance.now() - start;
  const per = ms / calls;
  const text = per >= 1 ? `${per.toFixed(2)} ms` : `${(per * 1000).toFixed(1)} µs`;
  console.log(`${label.padEnd(58)} ${text} per call  (${calls} calls, ${ms.toFixed(0)} ms)`);
}

// nextRuns: 500 runs of minute-level expressions, starting just before the spring change in Lisbon.
const from = Date.parse("2025-03-29T22:00:00Z");
for (const [cron, zone] of [
  ["* * * * *", "Europe/Lisbon"],
  ["*/5 * * * *", "Europe/Lisbon"],
  ["*/10 9-17 * * 1-5", "Europe/Lisbon"],
  ["* * * * *", "America/Sao_Paulo"],
]) {
  const parsed = parse(cron);
  measure(`nextRuns(${JSON.stringify(cron)}, ${zone}, 500)`, 40, (i) => {
    const runs = nextRuns(parsed, zone, from + i * 60_000, 500);
    if (runs.length !== 500) throw new Error(`expected 500 runs, got ${runs.length}`);
  });
}

// classifyCommand: a fixed corpus of 10,000 commands built from everyday shapes.
let seed = 1;
const random = () => {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  return seed / 0x7fffffff;
};
const pick = (items) => items[Math.floor(random() * items.length)];
const targets = [
  "build",
  "dist",
  "node_modules",
  "../x",
  "/tmp/cache",
  "~/cache",
  "$HOME/x",
  "'a b'",
  '"$OUT"',
  "src/gen/*.o",
];
const shapes = [
  () =>
    `git ${pick(["status", "diff --stat", "log --oneline -20", "commit -m 'wip: fix parser'", "push origin main"])}`,
  () =>
    `npm ${pick(["test", "run build", "ci", "install --save-dev vitest"])} 2>&1 | tail -${Math.floor(random() * 90) + 10}`,
  () => `rm -rf ${pick(targets)} ${pick(targets)}`,
  () => `cd ${pick(["src", "..", "/tmp", "$PWD/lib", "-"])} && rm -r ${pick(targets)}`,
  () => `sudo -E env A=1 time nice rm -rf ${pick(targets)}`,
  () => `find . -name '*.tmp' -print0 | xargs -0 rm -f; echo "done: $(date +%s)"`,
  () => `cat > script.sh <<'EOF'\nset -e\nrm -rf ${pick(targets)}\necho ok\nEOF\nbash script.sh`,
  () => `(cd web && npx vitest run ${pick(["code", "work", "chat"])}) || echo "falhou"`,
  () => `python3 -c "import sys; print(sys.argv)" ${"arg ".repeat(Math.floor(random() * 40))}`,
  () => `for f in ${"a b c ".repeat(Math.floor(random() * 20))}; do echo $f | tr a-z A-Z; done`,
  () => `Remove-Item -Recurse -Force ${pick(["C:\\Temp\\x", "out", "$env:USERPROFILE\\x"])}`,
  () => `docker run --rm -v "$PWD:/w" -w /w node:20 sh -c 'npm ci && npm test'`,
];
const corpus = Array.from({ length: 10_000 }, () => pick(shapes)());
const corpusChars = corpus.reduce((n, c) => n + c.length, 0);
let refused = 0;
measure(
  `classifyCommand over ${corpus.length} commands (${(corpusChars / corpus.length).toFixed(0)} chars each)`,
  corpus.length,
  (i) => {
    if (classifyCommand(corpus[i % corpus.length], "/home/dev/proj") !== null) refused++;
  },
);
console.log(`  refused in the timed pass and warm-up: ${refused}`);
const long = `${"echo 'x; y' | grep -v z && ".repeat(400)}rm -rf build`;
measure(`classifyCommand of one ${long.length}-character line`, 200, () => classifyCommand(long, "/home/dev/proj"));
