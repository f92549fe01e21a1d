// Memory over a long session in the real program (the test build, through WebDriver, against the stand-in): six
// conversations of 20 messages (Markdown, code, formulas) opened in turn from the sidebar, 300 switches in all, then
// 20 sends in a conversation of their own, each answered by a 4 KB streamed reply, and that conversation left.
// The figure is the process tree's proportional share of anonymous pages (`Pss_Anon` of /proc/<pid>/smaps_rollup,
// the program and its WebKit processes), the median of several readings once the page has settled. Side by side in
// one run: each state against the state after the first 20 switches, and that state read again after a pause (the
// floor: what an unchanged state varies by), and the median time of a switch. Asserts nothing. Under a display and a
// private bus with a keyring (bench/shell/run.sh --memory-switches):
//   node bench/shell/memorySwitches.mjs [--switches N] [--sends N] [--readings N] [--settle-ms N] [--no-collect]
//     [--age-ms N] [--env NAME=VALUE]... [--binary FILE]...
// With several --binary, each program goes through the whole session in turn, each against a fresh stand-in.
import { readFileSync } from "node:fs";
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { scriptReply } from "../../tests/standin/routes/chat.mjs";
import { enterKey, typeInto } from "../../tests/e2e/shell/chat/chatThread.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { elementKey, launchApp, waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { messagesPerConversation, seedConversations, sendPrompt, sendReply } from "./memorySwitchesCorpus.mjs";
import { loadAverage } from "./loadAverage.mjs";
import { typesetAll } from "./threadTypeset.mjs";
import { processTree } from "./processTree.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? Number(argv[at + 1]) : fallback;
};
const totalSwitches = Math.max(40, option("--switches", 300));
const sends = Math.max(1, option("--sends", 20));
const readings = Math.max(3, option("--readings", 5));
const settleMs = Math.max(1000, option("--settle-ms", 15_000));
const steadyMiB = 1;
const collect = !argv.includes("--no-collect");
// --age-ms N: before each reading, one collection and a wait of N ms, so that the collection before the reading
// finds the compiled code of the step before it past the time JavaScriptCore keeps code that no longer runs.
const ageMs = Math.max(0, option("--age-ms", 0));
const binaries = argv.flatMap((arg, i) => (argv[i - 1] === "--binary" ? [arg] : []));
if (binaries.length === 0) binaries.push(programBinary);
// --env NAME=VALUE (repeatable): set for the program and its WebKit processes, e.g. JSC_useJIT=false.
const engineEnv = Object.fromEntries(
  argv.flatMap((arg, i) => (argv[i - 1] === "--env" ? [arg.split(/=(.*)/s).slice(0, 2)] : [])),
);
const marks = [20, 50, 100, 150, 200, 250, 300].filter((mark) => mark < totalSwitches).concat(totalSwitches);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const commOf = (pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim();

/** The program the driver started, and every process below it (the WebKit web and network processes). */
function programTree(driverPid) {
  const tree = processTree(driverPid).filter((pid) => pid !== driverPid);
  if (!tree.some((pid) => commOf(pid) === "vadivari")) throw new Error("the program is not running under the driver");
  return tree;
}

/** Pss_Anon in MiB per process of the tree, by its name, and the sum. */
function anonymousPss(tree) {
  const parts = {};
  let total = 0;
  for (const pid of tree) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const mib = Number(rollup.match(/^Pss_Anon:\s+(\d+) kB/m)?.[1] ?? 0) / 1024;
      const name = commOf(pid);
      parts[name] = (parts[name] ?? 0) + mib;
      total += mib;
    } catch {
      // gone meanwhile
    }
  }
  return { total, parts };
}

/**
 * The test build has no call that makes the engine collect, so the page allocates about 160 MB of short-lived
 * arrays, a few at a time: the collector runs (and frees the thread left behind) as it would after that much use.
 */
async function provokeCollection(app) {
  if (!collect) return;
  for (let round = 0; round < 8; round++) {
    await app.execute(
      `let kept = null; for (let i = 0; i < 25; i++) kept = new Array(100000).fill(i); return kept.length;`,
    );
  }
}

/**
 * Once the page has rested `settleMs`, readings two seconds apart until the last `readings` of them lie within
 * `steadyMiB` (at most a minute more): the engine collects and gives back a burst's garbage seconds after it, so a
 * reading taken too soon counts what is already dead. Answers the median of those last readings and their spread.
 */
async function settledReading(app, tree) {
  if (ageMs > 0) {
    await provokeCollection(app);
    await sleep(ageMs);
  }
  await provokeCollection(app);
  await sleep(settleMs);
  const taken = [];
  const deadline = Date.now() + 60_000;
  for (;;) {
    taken.push(anonymousPss(tree));
    const last = taken.slice(-readings);
    const totals = last.map((t) => t.total);
    const spread = Math.max(...totals) - Math.min(...totals);
    if ((last.length === readings && spread <= steadyMiB) || Date.now() >= deadline) {
      const names = Object.keys(last[0].parts);
      const parts = Object.fromEntries(names.map((name) => [name, median(last.map((t) => t.parts[name] ?? 0))]));
      return { total: median(totals), parts, spread, waited: settleMs / 1000 + 2 * (taken.length - 1) };
    }
    await sleep(2000);
  }
}

/** Clicks the sidebar row of `conversation` until the thread shows its messages, a seeded one's last reply typeset. */
async function open(app, conversation, count) {
  const first = `msg-${conversation.messageIds[0]}`;
  await waitFor(
    async () => {
      const row = await app.execute(
        `return [...document.querySelectorAll(".vn-sidebar .vn-conversation")]
           .find((row) => row.textContent.trim() === arguments[0]) ?? null;`,
        [conversation.title],
      );
      if (row === null) return false;
      await app.click(row[elementKey]).catch(() => undefined);
      return waitFor(
        () =>
          app.execute(
            `const shown = document.querySelectorAll(".vn-thread-inner .vn-msg");
             const last = shown[shown.length - 1];
             return shown.length === arguments[1] && shown[0].id === arguments[0] &&
               document.querySelector(".vn-streaming") === null &&
               (arguments[1] < arguments[2] || last.querySelector(".vn-math .katex") !== null);`,
            [first, count, messagesPerConversation],
          ),
        { timeoutMs: 5000, intervalMs: 50, message: `the thread of ${conversation.title}` },
      ).catch(() => false);
    },
    { timeoutMs: 60_000, intervalMs: 100, message: `the sidebar row ${conversation.title}` },
  );
}

/** A thread's counts as the page holds them, to set beside the memory: nodes in the document, messages shown. */
function pageCounts(app) {
  return app.execute(
    `return { nodes: document.getElementsByTagName("*").length,
              messages: document.querySelectorAll(".vn-thread-inner .vn-msg").length };`,
  );
}

/** One program through the whole session against a fresh stand-in: its readings and its switch times. */
async function measureProgram(binary) {
  const standin = await startServiceStandin();
  const home = createSandbox("vv-bench-memory-");
  const conversations = seedConversations(standin.store, sends);
  const seen = conversations.slice(0, 6);
  const outbox = conversations[6];
  const written = conversations[7];
  const rows = [];
  const switchMs = [];
  let app;
  const record = async (label, tree) => {
    const reading = await settledReading(app, tree);
    const counts = await pageCounts(app);
    rows.push({ label, ...reading, ...counts });
    const parts = Object.entries(reading.parts)
      .map(([name, mib]) => `${name} ${mib.toFixed(1)}`)
      .join(", ");
    console.error(`  ${label}: ${reading.total.toFixed(1)} MiB (${parts}); ${counts.nodes} nodes`);
  };
  try {
    app = await launchApp({ sandbox: home, env: engineEnv, binary });
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
    const tree = programTree(app.driver.pid);

    // Every conversation seen once, the sends' own too; then the switches, counted and timed from here.
    for (const conversation of seen) await open(app, conversation, messagesPerConversation);
    await open(app, outbox, 2);
    let switches = 0;
    for (const mark of marks) {
      for (; switches < mark; switches++) {
        const started = performance.now();
        await open(app, seen[switches % seen.length], messagesPerConversation);
        switchMs.push(performance.now() - started);
      }
      await record(`after ${mark} switches`, tree);
      if (mark === marks[0]) await record(`after ${mark} switches, read again`, tree);
    }

    // The sends: the state before is the same conversation as after, open with the sends' conversation left.
    const back = seen[switches % seen.length];
    await open(app, back, messagesPerConversation);
    await record("before the sends", tree);
    // The peer: the same thread as the sends make, seeded, scrolled through until every formula is typeset, and left.
    await open(app, written, 2 + 2 * sends);
    await typesetAll(app);
    await record(`the ${sends} sends' thread, seeded, open`, tree);
    await open(app, back, messagesPerConversation);
    await record(`the ${sends} sends' thread, seeded, typeset and left`, tree);
    await open(app, outbox, 2);
    scriptReply(standin.store, { text: sendReply(0), chunkChars: 64, chunkMs: 10 });
    for (let i = 0; i < sends; i++) {
      if (i > 0) scriptReply(standin.store, { text: sendReply(i), chunkChars: 64, chunkMs: 10 });
      const composer = await app.find(".vn-composer-input");
      await typeInto(app, composer, sendPrompt(i));
      await typeInto(app, composer, enterKey);
      await waitFor(
        () =>
          app.execute(
            `return document.querySelectorAll(".vn-thread-inner .vn-msg").length === arguments[0] &&
               document.querySelector(".vn-streaming") === null;`,
            [4 + 2 * i],
          ),
        { timeoutMs: 60_000, intervalMs: 50, message: `the reply to send ${i + 1}` },
      );
    }
    await record(`${sends} sends, their conversation still open`, tree);
    await open(app, back, messagesPerConversation);
    await record(`${sends} sends, their conversation left`, tree);
  } finally {
    await app?.invoke("token_clear").catch(() => undefined);
    await app?.close();
    home.remove();
    await standin.close();
  }
  return { rows, switchMs };
}

const signed = (value) => `${value >= 0 ? "+" : ""}${value.toFixed(1)}`;

/** The table of one program's readings, and its figures against the goals. */
function report(binary, { rows, switchMs }) {
  const byLabel = (label) => rows.find((row) => row.label === label);
  const base = byLabel(`after ${marks[0]} switches`);
  const before = byLabel("before the sends");
  console.log(`\n${binary}`);
  const names = Object.keys(base.parts);
  console.log(
    `  ${"state".padEnd(48)}${"total".padStart(8)}${"against".padStart(9)}${"spread".padStart(8)}${"rest s".padStart(8)}` +
      names.map((name) => name.slice(0, 12).padStart(14)).join("") +
      `${"nodes".padStart(8)}`,
  );
  for (const row of rows) {
    // The sends against the state before them, everything else against the state after the first switches.
    const reference = row.label.includes("sends") && row !== before ? before : base;
    console.log(
      `  ${row.label.padEnd(48)}${row.total.toFixed(1).padStart(8)}${signed(row.total - reference.total).padStart(9)}` +
        `${row.spread.toFixed(1).padStart(8)}${String(row.waited).padStart(8)}` +
        names.map((name) => (row.parts[name] ?? 0).toFixed(1).padStart(14)).join("") +
        `${String(row.nodes).padStart(8)}`,
    );
  }
  const last = byLabel(`after ${totalSwitches} switches`);
  const floor = byLabel(`after ${marks[0]} switches, read again`);
  const left = byLabel(`${sends} sends, their conversation left`);
  const shown = byLabel(`the ${sends} sends' thread, seeded, typeset and left`);
  const grown = last.total - base.total;
  const counted = totalSwitches - marks[0];
  console.log(
    `  ${counted} switches after the first ${marks[0]}: ${signed(grown)} MiB (${((grown * 1024) / counted).toFixed(0)} KiB ` +
      `a switch; goal at most +10 MiB), ratio ${(last.total / base.total).toFixed(3)}`,
  );
  console.log(
    `  the floor, the state after ${marks[0]} switches read again: ${signed(floor.total - base.total)} MiB, ` +
      `ratio ${(floor.total / base.total).toFixed(3)}`,
  );
  console.log(
    `  the same thread seeded, typeset and left, against before it: ${signed(shown.total - before.total)} MiB; ` +
      `the sends after it: ${signed(left.total - shown.total)} MiB more`,
  );
  console.log(
    `  ${sends} sends, their conversation left, against before them: ${signed(left.total - before.total)} MiB ` +
      `(goal at most +10 MiB), ratio ${(left.total / before.total).toFixed(3)}`,
  );
  // From the click on the sidebar row until the thread shows its messages, the last reply typeset.
  const sorted = [...switchMs].sort((a, b) => a - b);
  const quartile = (q) => sorted[Math.floor(q * (sorted.length - 1))];
  console.log(
    `  a switch (${switchMs.length}): median ${median(switchMs).toFixed(1)} ms, quartiles ` +
      `${quartile(0.25).toFixed(0)} and ${quartile(0.75).toFixed(0)} ms`,
  );
}

const startLoad = loadAverage();
const results = [];
for (const binary of binaries) results.push([binary, await measureProgram(binary)]);
console.log(
  "Anonymous memory of the program's process tree (Pss_Anon, MiB): the median of the last " +
    `${readings} readings 2 s apart within ${steadyMiB} MiB, at least ${settleMs / 1000} s after the last step` +
    (ageMs > 0 ? `, the collection before them ${ageMs / 1000} s after an earlier one. ` : ". ") +
    `Load average ${startLoad} at the start, ${loadAverage()} at the end.`,
);
for (const [binary, result] of results) report(binary, result);
