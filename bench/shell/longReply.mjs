// A long answer streamed into the real program (the test build, through WebDriver, against the stand-in): a reply of
// about 100 KiB (prose, inline and display formulas, code in two languages, lists, tables) arrives in pieces, each
// in a new conversation of a program that has been running. Per reply: the longest frame and the mean frame from the
// reply's first text until the frame that shows it finished, the time from the send to that frame, and the CPU time
// of the program's process tree meanwhile. Asserts nothing. Under a display and a private bus with a keyring
// (bench/shell/run.sh --long-reply):
//   node bench/shell/longReply.mjs [--runs N] [--kib N] [--binary FILE]...
// With several --binary, the programs run side by side and take turns reply by reply.
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { scriptReply } from "../../tests/standin/routes/chat.mjs";
import { enterKey, typeInto } from "../../tests/e2e/shell/chat/chatThread.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp, waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { markdownAnswer } from "../chat/corpus.mjs";
import { mean } from "../web/typingProbe.mjs";
import { readFileSync } from "node:fs";
import { loadAverage } from "./loadAverage.mjs";
import { cpuMs, processTree } from "./processTree.mjs";
import { endPrograms, printProgramFigures } from "./sideBySide.mjs";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const runs = Math.max(3, Number(valuesOf("--runs")[0] ?? 5));
const kib = Math.max(4, Number(valuesOf("--kib")[0] ?? 100));
const binaries = valuesOf("--binary").length > 0 ? valuesOf("--binary") : [programBinary];
// The pace of the service's stream: 256 characters every 8 ms, about 3 s for 100 KiB.
const chunkChars = 256;
const chunkMs = 8;
const reply = markdownAnswer(kib * 1024);

// Every animation frame from the send on; the first frame with the reply's text, and the first with it finished.
const recorder = `
  window.__reply = { frames: [], sent: null, text: null, done: null };
  const reply = window.__reply;
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && reply.sent === null) reply.sent = performance.now();
  }, true);
  const tick = (time) => {
    if (reply.done !== null) return;
    reply.frames.push(time);
    const bubble = document.querySelector(".vn-thread-inner .vn-bubble-assistant");
    if (reply.text === null && bubble && bubble.textContent.trim() !== "") reply.text = time;
    if (reply.text !== null && document.querySelector(".vn-streaming") === null) reply.done = time;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

/** One reply in a new conversation: its frames, the time to the finished frame, the tree's CPU time meanwhile. */
async function streamOnce(program, standin) {
  const { app } = program;
  await app.click(await app.find('.vn-nav button[title="Nova conversa"]'));
  await waitFor(() => app.execute("return document.querySelector('.vn-thread-inner .vn-msg') === null;"), {
    timeoutMs: 10_000,
    message: "an empty conversation",
  });
  const composer = await app.find(".vn-composer-input");
  await typeInto(app, composer, "Explica os casos um a um, com as contas e o código.");
  await app.execute(recorder);
  scriptReply(standin.store, { text: reply, chunkChars, chunkMs });
  const cpuBefore = cpuMs(program.pid);
  await typeInto(app, composer, enterKey);
  const { frames, sent, text, done } = await waitFor(
    async () => {
      const record = await app.execute("return window.__reply;");
      return record.done !== null ? record : null;
    },
    { timeoutMs: 120_000, intervalMs: 100, message: "the finished reply" },
  );
  const cpu = cpuMs(program.pid) - cpuBefore;
  const during = frames.filter((time) => time >= text && time <= done);
  const gaps = during.slice(1).map((time, i) => time - during[i]);
  return { longest: Math.max(...gaps), meanFrame: mean(gaps), toDone: done - sent, cpu };
}

async function start(binary) {
  const home = createSandbox("vv-bench-reply-");
  const app = await launchApp({ sandbox: home, binary });
  await app.setWindowRect({ width: 1100, height: 760 });
  await app.invoke("token_set", { token: STANDIN_TOKEN });
  await reloadPage(app);
  await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
  // The program below the driver (the driver's own work in answering commands is left out).
  const pid = processTree(app.driver.pid).find((p) => readFileSync(`/proc/${p}/comm`, "utf8").trim() === "vadivari");
  return { binary, home, app, pid, figures: { longest: [], meanFrame: [], toDone: [], cpu: [] } };
}

const startLoad = loadAverage();
const standin = await startServiceStandin();
const programs = [];
try {
  for (const binary of binaries) programs.push(await start(binary));
  // One uncounted reply each: the typesetter and highlighter load, the first conversation is made.
  for (const program of programs) await streamOnce(program, standin);
  for (let run = 0; run < runs; run++) {
    // The order turns, so that neither program always streams first.
    const order = run % 2 === 0 ? programs : [...programs].reverse();
    for (const program of order) {
      const result = await streamOnce(program, standin);
      for (const key of Object.keys(program.figures)) program.figures[key].push(result[key]);
    }
  }
} finally {
  await endPrograms(programs, standin);
}

console.log(
  `A reply of ${(Buffer.byteLength(reply) / 1024).toFixed(0)} KiB streamed ${chunkChars} characters every ` +
    `${chunkMs} ms, each in a new conversation; median of ${runs} replies per program, the programs in turn. ` +
    `Load average ${startLoad} at the start, ${loadAverage()} at the end (compare within one run).`,
);
const rows = [
  ["longest frame while it streams (ms)", "longest"],
  ["mean frame while it streams (ms)", "meanFrame"],
  ["send to the frame that shows it finished (ms)", "toDone"],
  ["CPU time of the process tree meanwhile (ms)", "cpu"],
];
printProgramFigures(programs, rows, { each: "reply" });
