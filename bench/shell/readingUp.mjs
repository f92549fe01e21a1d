// A long conversation read upwards in the real program (the test build, through WebDriver, against the stand-in),
// as the shell test tests/e2e/shell/chat/readingUp.test.mjs reads it: 30 replies of a model's shape, opened from the
// sidebar at 1100 × 760 and read from the end to the start most of a view at a time, the scroll 120 px a frame,
// stopping at each step until the thread is still and what nears the view is typeset. Per program: the frames while
// the view moves and while it stands (each stop's longest), how long the typesetting at a stop goes on, and the
// largest move of the text at the view's centre (once still, and in any painted frame). Asserts nothing. Under a
// display and a private bus with a keyring (bench/shell/run.sh --reading-up):
//   node bench/shell/readingUp.mjs [--runs N] [--stops N] [--binary FILE]...
// With several --binary, the programs run side by side and take turns visit by visit.
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { addConversation } from "../../tests/standin/lib/store.mjs";
import { addModelConversation } from "../../tests/e2e/shell/chat/modelReplies.mjs";
import { readUpwards } from "../../tests/e2e/shell/chat/readingUp.mjs";
import { openShowing } from "../../tests/e2e/shell/chat/sidebarRows.mjs";
import { sizePage } from "../../tests/e2e/shell/layout/windowSize.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp, waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { mean, median } from "../web/typingProbe.mjs";
import { loadAverage } from "./loadAverage.mjs";
import { endPrograms, printProgramFigures } from "./sideBySide.mjs";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const runs = Math.max(1, Number(valuesOf("--runs")[0] ?? 3));
const maxStops = Number(valuesOf("--stops")[0] ?? Infinity);
const binaries = valuesOf("--binary").length > 0 ? valuesOf("--binary") : [programBinary];
const long = "Trinta respostas para ler";
const short = "Pausa";
const replies = 30;

// Every animation frame from now on, with the part of the reading it belongs to.
const recorder = `
  window.__frames?.stop();
  const record = { frames: [], running: true };
  record.stop = () => (record.running = false);
  window.__frames = record;
  const tick = (time) => {
    if (!record.running) return;
    record.frames.push([time, window.__readingPhase ?? "stopped"]);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

const rows = [
  ["mean frame while the view moves (ms)", "scrollMean"],
  ["longest frame while the view moves (ms)", "scrollLongest"],
  ["mean frame while it stands (ms)", "standMean"],
  ["a stop's longest frame, median of the stops (ms)", "stopLongest"],
  ["longest frame of any stop (ms)", "standLongest"],
  ["frames of 50 ms or more, per 10 stops", "long"],
  ["typesetting at a stop that changed the thread (ms)", "settleMs"],
  ["largest move of the text once still (px)", "move"],
  ["largest move of the text in a painted frame (px)", "painted"],
  ["stops at which the text moved more than 3 px", "moved"],
  ["stops", "stops"],
];

/** One visit: the conversation opened anew (after another one) and read upwards. */
async function visit(program) {
  const { app } = program;
  await openShowing(app, short, 2);
  await openShowing(app, long, replies * 2);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await app.execute(recorder);
  const stops = await readUpwards(app, { maxStops });
  const frames = await app.execute("window.__frames.stop(); return window.__frames.frames;");
  const scrolling = [];
  const standing = [];
  // The frames of each stop, from the end of one move to the start of the next.
  const stopFrames = [];
  for (let i = 1; i < frames.length; i++) {
    const [time, phase] = frames[i];
    const gap = time - frames[i - 1][0];
    if (phase === "scrolling") {
      scrolling.push(gap);
    } else {
      standing.push(gap);
      if (frames[i - 1][1] === "scrolling" || stopFrames.length === 0) stopFrames.push([]);
      stopFrames.at(-1).push(gap);
    }
  }
  const changed = stops.filter((stop) => stop.grew !== 0);
  const f = program.figures;
  f.scrollMean.push(mean(scrolling));
  f.scrollLongest.push(Math.max(...scrolling));
  f.standMean.push(mean(standing));
  f.stopLongest.push(median(stopFrames.map((gaps) => Math.max(...gaps))));
  f.standLongest.push(Math.max(...standing));
  f.long.push((standing.filter((gap) => gap >= 50).length * 10) / stops.length);
  f.settleMs.push(changed.length > 0 ? median(changed.map((stop) => stop.settleMs)) : 0);
  f.move.push(Math.max(...stops.map((stop) => Math.abs(stop.move ?? Infinity))));
  f.painted.push(Math.max(...stops.map((stop) => stop.painted)));
  f.moved.push(stops.filter((stop) => Math.abs(stop.move ?? Infinity) > 3 || stop.painted > 3).length);
  f.stops.push(stops.length);
}

async function start(binary) {
  const home = createSandbox("vv-bench-reading-");
  const app = await launchApp({ sandbox: home, binary });
  await sizePage(app, { width: 1100, height: 760 });
  await app.invoke("token_set", { token: STANDIN_TOKEN });
  await reloadPage(app);
  await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
  await waitFor(() => app.execute("return document.querySelectorAll('.vn-conversation').length >= 3;"), {
    timeoutMs: 20_000,
    message: "the conversations in the sidebar",
  });
  const figures = Object.fromEntries(rows.map(([, key]) => [key, []]));
  return { binary, home, app, figures };
}

const startLoad = loadAverage();
const standin = await startServiceStandin();
addModelConversation(standin.store, long, replies);
addConversation(standin.store, { title: short, exchanges: [["Olá", "Olá! Em que posso ajudar?"]] });
const programs = [];
try {
  for (const binary of binaries) programs.push(await start(binary));
  for (let run = 0; run < runs; run++) {
    // The order turns, so that neither program always reads first.
    const order = run % 2 === 0 ? programs : [...programs].reverse();
    for (const program of order) await visit(program);
  }
} finally {
  await endPrograms(programs, standin);
}

console.log(
  `A conversation of ${replies} replies read upwards at 1100 × 760, most of a view at a time, each stop until ` +
    `the thread is still; median of ${runs} visits per program (each after another conversation), the programs in ` +
    `turn. Load average ${startLoad} at the start, ${loadAverage()} at the end (compare within one run).`,
);
printProgramFigures(programs, rows, { each: "visit", digits: 1, ratioRows: rows.slice(0, 7) });
