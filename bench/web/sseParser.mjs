#!/usr/bin/env node
// Throughput of the client's event-stream reader (`SseParser`) against the eventsource-parser package, in Node, on
// the same multi-megabyte streams fed in the same uneven pieces. Prints the figures and their ratio; asserts
// nothing (it only refuses to compare two readers that disagree on the events).
//
//   node bench/web/sseParser.mjs [--mib 8] [--rounds 5]
//
// Needs the web project's packages (cd web && npm ci).

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { cpus, loadavg, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const web = resolve(here, "../../web");
const require = createRequire(join(web, "package.json"));
const { rolldown } = await import(pathToFileURL(require.resolve("rolldown")).href);
const { createParser } = await import(pathToFileURL(require.resolve("eventsource-parser")).href);

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}
const mib = option("mib", 8);
const rounds = option("rounds", 5);

// The reader is TypeScript: bundle it into a temporary ES module.
const scratch = mkdtempSync(join(tmpdir(), "vadivari-bench-"));
let SseParser;
try {
  const entry = join(scratch, "entry.ts");
  writeFileSync(entry, `export { SseParser } from ${JSON.stringify(join(web, "foundation/api/sseParser.ts"))};\n`);
  const bundle = await rolldown({ input: entry, logLevel: "silent" });
  const out = join(scratch, "sse.mjs");
  await bundle.write({ file: out, format: "esm" });
  await bundle.close();
  ({ SseParser } = await import(pathToFileURL(out).href));
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

// mulberry32, so that every run cuts the same pieces.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const words = [
  "a",
  "resposta",
  "do",
  "modelo",
  "chega",
  "aos",
  "bocados",
  "com",
  "acentos:",
  "ação",
  "e",
  "😀",
  "漢字",
  "\\n",
];

/** A stream of about `bytes` bytes: the chat's reply events, with the given line ending. */
function chatStream(bytes, newline, rnd) {
  const frames = [];
  let size = 0;
  for (let n = 0; size < bytes; n++) {
    let frame;
    if (n % 50 === 0) frame = `: ping${newline}`;
    else if (n % 97 === 0)
      frame = `event: status${newline}id: ${n}${newline}data: {"type":"status",${newline}data: "text":"A pensar…"}${newline}${newline}`;
    else {
      const count = 1 + Math.floor(rnd() * 12);
      const text = Array.from({ length: count }, () => words[Math.floor(rnd() * words.length)]).join(" ");
      frame = `data: ${JSON.stringify({ type: "delta", text })}${newline}${newline}`;
    }
    frames.push(frame);
    size += Buffer.byteLength(frame);
  }
  return frames.join("");
}

/** The stream in pieces of 1 to 4,096 characters, as network reads deliver it. */
function cut(text, rnd) {
  const pieces = [];
  for (let at = 0; at < text.length;) {
    const length = 1 + Math.floor(rnd() * 4096);
    pieces.push(text.slice(at, at + length));
    at += length;
  }
  return pieces;
}

function withOurs(pieces) {
  const parser = new SseParser();
  let events = 0;
  let chars = 0;
  for (const piece of pieces) {
    for (const event of parser.push(piece)) {
      events++;
      chars += event.data.length;
    }
  }
  for (const event of parser.end()) {
    events++;
    chars += event.data.length;
  }
  return { events, chars };
}

function withPackage(pieces) {
  let events = 0;
  let chars = 0;
  const parser = createParser({
    onEvent(event) {
      events++;
      chars += event.data.length;
    },
  });
  for (const piece of pieces) parser.feed(piece);
  return { events, chars };
}

/** Both readers in alternating order, round by round, so that a loaded machine slows both alike. */
function timeBoth(pieces) {
  withOurs(pieces); // warm-up
  withPackage(pieces);
  const ours = [];
  const theirs = [];
  const ratios = [];
  let answers;
  for (let i = 0; i < rounds; i++) {
    const pair = [];
    for (const fn of i % 2 === 0 ? [withOurs, withPackage] : [withPackage, withOurs]) {
      const start = performance.now();
      const answer = fn(pieces);
      pair[fn === withOurs ? 0 : 1] = { ms: performance.now() - start, answer };
    }
    ours.push(pair[0].ms);
    theirs.push(pair[1].ms);
    ratios.push(pair[1].ms / pair[0].ms);
    answers = [pair[0].answer, pair[1].answer];
  }
  return { ours: median(ours), theirs: median(theirs), ratio: median(ratios), answers };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

console.log(
  `Event-stream readers on ${mib} MiB streams in pieces of 1 to 4,096 characters (median of ${rounds} rounds, ` +
    `the two readers alternating, Node ${process.version}; load average ${loadavg()
      .map((l) => l.toFixed(1))
      .join(" ")} on ${cpus().length} cores)`,
);
function report(name, pieces, bytes) {
  const { ours, theirs, ratio, answers } = timeBoth(pieces);
  if (answers[0].events !== answers[1].events || answers[0].chars !== answers[1].chars) {
    throw new Error(
      `the readers disagree on the ${name} stream: ${JSON.stringify(answers[0])} vs ${JSON.stringify(answers[1])}`,
    );
  }
  const rate = (ms) => `${(bytes / 1e6 / (ms / 1000)).toFixed(0).padStart(5)} MB/s`;
  console.log(`\n${name} (${(bytes / 1048576).toFixed(1)} MiB, ${answers[0].events} events)`);
  console.log(`  SseParser           ${ours.toFixed(1).padStart(8)} ms ${rate(ours)}`);
  console.log(`  eventsource-parser  ${theirs.toFixed(1).padStart(8)} ms ${rate(theirs)}`);
  console.log(`  ratio of time, eventsource-parser / SseParser (median of the rounds' ratios): ${ratio.toFixed(2)}×`);
}

for (const [name, newline] of [
  ["LF", "\n"],
  ["CRLF", "\r\n"],
]) {
  const rnd = random(1234);
  const text = chatStream(mib * 1024 * 1024, newline, rnd);
  report(`${name} line endings`, cut(text, rnd), Buffer.byteLength(text));
}

// The bad inputs: one event of 256 KiB in pieces of one character, and 64 MiB without a line break in 64 KiB reads.
{
  const payload = JSON.stringify({ type: "delta", text: "ação 😀 ".repeat(32 * 1024) });
  const text = `data: ${payload}\r\n\r\n`;
  report("one event in 1-character pieces", Array.from(text), Buffer.byteLength(text));
}
{
  const read = "x".repeat(64 * 1024);
  const pieces = ["data: ", ...Array.from({ length: 1024 }, () => read), "\n\n"];
  report("64 MiB without a line break, 64 KiB pieces", pieces, 64 * 1024 * 1024 + 8);
}
