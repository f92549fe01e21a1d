// Memory over a long session in the real program (the test build, through WebDriver, against the stand-in): six
// conversations of 20 messages shaped as a model's replies (memorySwitchesCorpus.mjs: tables, nested and numbered
// lists, quotes, links, formulas, code) opened in turn from the sidebar, 600 switches in all, then 20 sends in a
// conversation of their own, each answered by a 4 KB streamed reply, and that conversation left. The figure is the
// process tree's proportional share of anonymous pages (`Pss_Anon` of /proc/<pid>/smaps_rollup, the program and its
// WebKit processes), read as the user's process holds it: the median of several readings once the page has rested,
// nothing done to make the engine collect; then read again after a collection the page provokes (the second
// figure). Readings every 150 switches, with the KiB each switch kept between them; the state after the first
// reading read again (the floor: what an unchanged state varies by); the median time of a switch. Asserts nothing.
// Under a display and a private bus with a keyring (bench/shell/run.sh --memory-switches):
//   node bench/shell/memorySwitches.mjs [--switches N] [--every N] [--sends N] [--readings N] [--rest-ms N]
//     [--settle-ms N] [--age-ms N] [--rest-only] [--without PART]... [--blocks] [--tasks] [--env NAME=VALUE]...
//     [--binary FILE]...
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
import {
  messagesPerConversation,
  replyParts,
  seedConversations,
  seedTaskConversations,
  sendPrompt,
  sendReply,
} from "./memorySwitchesCorpus.mjs";
import { loadAverage } from "./loadAverage.mjs";
import { typesetAll } from "./threadTypeset.mjs";
import { processTree } from "./processTree.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? Number(argv[at + 1]) : fallback;
};
const repeated = (name) => argv.flatMap((arg, i) => (argv[i - 1] === name ? [arg] : []));
const every = Math.max(10, option("--every", 150));
const totalSwitches = Math.max(2 * every, option("--switches", 600));
// --sends 0 leaves the sends out.
const sends = Math.max(0, option("--sends", 20));
const readings = Math.max(3, option("--readings", 5));
// The rest before a reading as the user's process holds it: the engine's own timers collect meanwhile.
const restMs = Math.max(1000, option("--rest-ms", 45_000));
const settleMs = Math.max(1000, option("--settle-ms", 15_000));
const steadyMiB = 1;
// --rest-only: no reading after a provoked collection.
const collected = !argv.includes("--rest-only");
// --age-ms N: before the collected reading, one collection and a wait of N ms, so that the collection before the
// reading finds the compiled code of the step before it past the time JavaScriptCore keeps code that no longer runs.
const ageMs = Math.max(0, option("--age-ms", 0));
// --without PART (repeatable): the seeded replies without that part (one of replyParts), e.g. --without table.
const leftOut = repeated("--without");
for (const part of leftOut) {
  if (!replyParts.includes(part)) throw new Error(`--without takes one of ${replyParts.join(", ")}, not ${part}`);
}
// --blocks: the chat's other blocks on every seeded message too (photos and PDFs on the questions; sources, a
// document offer and a generated image on the replies).
const blocks = argv.includes("--blocks");
const binaries = repeated("--binary");
if (binaries.length === 0) binaries.push(programBinary);
// --env NAME=VALUE (repeatable): set for the program and its WebKit processes, e.g. JSC_useJIT=false; an empty
// value counts (WEBKIT_A11Y_BUS_ADDRESS= keeps the web process off the accessibility bus).
const engineEnv = Object.fromEntries(repeated("--env").map((arg) => arg.split(/=(.*)/s).slice(0, 2)));
const marks = Array.from({ length: Math.floor(totalSwitches / every) }, (_, i) => (i + 1) * every);
if (marks.at(-1) !== totalSwitches) marks.push(totalSwitches);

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
  for (let round = 0; round < 8; round++) {
    await app.execute(
      `let kept = null; for (let i = 0; i < 25; i++) kept = new Array(100000).fill(i); return kept.length;`,
    );
  }
}

/**
 * After `waitMs`, readings two seconds apart until the last `readings` of them lie within `steadyMiB` (at most a
 * minute more). Answers the median of those last readings, their spread and the seconds waited.
 */
async function steadyReading(tree, waitMs) {
  await sleep(waitMs);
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
      return { total: median(totals), parts, spread, waited: waitMs / 1000 + 2 * (taken.length - 1) };
    }
    await sleep(2000);
  }
}

/**
 * A state read twice: as the user's process holds it, once the page has rested `restMs` with nothing done to make
 * the engine collect; then, unless --rest-only, after a provoked collection and `settleMs` more (a reading taken
 * seconds after a burst counts what is already dead until the engine's next collection).
 */
async function settledReading(app, tree) {
  const rest = await steadyReading(tree, restMs);
  if (!collected) return { rest, collected: null };
  if (ageMs > 0) {
    await provokeCollection(app);
    await sleep(ageMs);
  }
  await provokeCollection(app);
  return { rest, collected: await steadyReading(tree, settleMs) };
}

// --tasks: the six conversations each carry a finished service-run task, shown by the task view (its steps,
// screenshot, plan, result and files); the sends are left out.
const tasks = argv.includes("--tasks");
// What shows a switched-to thread complete: its last reply typeset (a seeded reply holds formulas unless both
// parts that have them are left out), or the task view with its files.
const ready = tasks
  ? { selector: ".vn-work-reply[data-estado]", text: "fatura.pdf" }
  : !(leftOut.includes("prose") && leftOut.includes("formula"))
    ? { selector: ".vn-math .katex", text: "" }
    : null;
const switchedCount = tasks ? 2 : messagesPerConversation;

/**
 * Clicks the sidebar row of `conversation` until the thread shows its `count` messages, a seeded one's last reply
 * complete.
 */
async function open(app, conversation, count) {
  const first = `msg-${conversation.messageIds[0]}`;
  const check = count === switchedCount ? ready : null;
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
            `const [first, count, check] = arguments;
             const shown = document.querySelectorAll(".vn-thread-inner .vn-msg");
             const last = shown[shown.length - 1]?.querySelector(check?.selector ?? "*");
             return shown.length === count && shown[0].id === first &&
               document.querySelector(".vn-streaming") === null &&
               (check === null || (last != null && last.textContent.includes(check.text)));`,
            [first, count, check],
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

const partsText = (parts) =>
  Object.entries(parts)
    .map(([name, mib]) => `${name} ${mib.toFixed(1)}`)
    .join(", ");

/** One program through the whole session against a fresh stand-in: its readings and its switch times. */
async function measureProgram(binary) {
  const standin = await startServiceStandin();
  const home = createSandbox("vv-bench-memory-");
  const conversations = tasks
    ? seedTaskConversations(standin.store)
    : seedConversations(standin.store, sends, leftOut, { blocks });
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
    const again = reading.collected ? `; collected ${reading.collected.total.toFixed(1)} MiB` : "";
    console.error(
      `  ${label}: at rest ${reading.rest.total.toFixed(1)} MiB (${partsText(reading.rest.parts)})${again}; ` +
        `${counts.nodes} nodes`,
    );
  };
  try {
    app = await launchApp({ sandbox: home, env: engineEnv, binary });
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
    const tree = programTree(app.driver.pid);

    // Every conversation seen once, the sends' own too; then the switches, counted and timed from here.
    for (const conversation of seen) await open(app, conversation, switchedCount);
    if (outbox) await open(app, outbox, 2);
    let switches = 0;
    for (const mark of marks) {
      for (; switches < mark; switches++) {
        const started = performance.now();
        await open(app, seen[switches % seen.length], switchedCount);
        switchMs.push(performance.now() - started);
      }
      await record(`after ${mark} switches`, tree);
      if (mark === marks[0]) await record(`after ${mark} switches, read again`, tree);
    }
    if (sends === 0 || tasks) return { rows, switchMs };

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
const perSwitch = (mib, switches) => `${((mib * 1024) / switches).toFixed(0)} KiB a switch`;

/** The table of one program's readings, and its figures against the goals. */
function report(binary, { rows, switchMs }) {
  const byLabel = (label) => rows.find((row) => row.label === label);
  const base = byLabel(`after ${marks[0]} switches`);
  const before = byLabel("before the sends");
  const ways = collected ? ["rest", "collected"] : ["rest"];
  console.log(`\n${binary}`);
  const names = Object.keys(base.rest.parts);
  console.log(
    `  ${"state".padEnd(48)}${"at rest".padStart(9)}${"against".padStart(9)}${"spread".padStart(8)}` +
      (collected ? `${"collected".padStart(11)}${"against".padStart(9)}` : "") +
      names.map((name) => name.slice(0, 12).padStart(14)).join("") +
      `${"nodes".padStart(8)}`,
  );
  for (const row of rows) {
    // The sends against the state before them, everything else against the first reading.
    const reference = row.label.includes("sends") && row !== before ? before : base;
    console.log(
      `  ${row.label.padEnd(48)}${row.rest.total.toFixed(1).padStart(9)}` +
        `${signed(row.rest.total - reference.rest.total).padStart(9)}${row.rest.spread.toFixed(1).padStart(8)}` +
        (collected
          ? `${row.collected.total.toFixed(1).padStart(11)}` +
            `${signed(row.collected.total - reference.collected.total).padStart(9)}`
          : "") +
        names.map((name) => (row.rest.parts[name] ?? 0).toFixed(1).padStart(14)).join("") +
        `${String(row.nodes).padStart(8)}`,
    );
  }
  for (const way of ways) {
    const label = way === "rest" ? "at rest" : "after a provoked collection";
    const steps = marks.slice(1).map((mark, i) => {
      const grown = byLabel(`after ${mark} switches`)[way].total - byLabel(`after ${marks[i]} switches`)[way].total;
      return `${marks[i]} to ${mark} ${perSwitch(grown, mark - marks[i])}`;
    });
    console.log(`  ${label}, between readings: ${steps.join(", ")}`);
  }
  const last = byLabel(`after ${totalSwitches} switches`);
  const counted = totalSwitches - marks[0];
  const grown = last.rest.total - base.rest.total;
  console.log(
    `  ${counted} switches after the first ${marks[0]}, at rest: ${signed(grown)} MiB, ${perSwitch(grown, counted)} ` +
      `(goal at most 34), ratio ${(last.rest.total / base.rest.total).toFixed(3)}` +
      (collected ? `; collected ${perSwitch(last.collected.total - base.collected.total, counted)}` : ""),
  );
  const floor = byLabel(`after ${marks[0]} switches, read again`);
  console.log(
    `  the floor, the state after ${marks[0]} switches read again: ${signed(floor.rest.total - base.rest.total)} MiB` +
      (collected ? `, collected ${signed(floor.collected.total - base.collected.total)} MiB` : ""),
  );
  if (sends > 0 && !tasks) {
    const left = byLabel(`${sends} sends, their conversation left`);
    const shown = byLabel(`the ${sends} sends' thread, seeded, typeset and left`);
    for (const way of ways) {
      const label = way === "rest" ? "at rest" : "collected";
      console.log(
        `  ${label}: the same thread seeded, typeset and left, against before it: ` +
          `${signed(shown[way].total - before[way].total)} MiB; ${sends} sends, their conversation left: ` +
          `${signed(left[way].total - before[way].total)} MiB (goal at most +10 MiB)`,
      );
    }
  }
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
    `${readings} readings 2 s apart within ${steadyMiB} MiB, at rest ${restMs / 1000} s after the last step` +
    (collected
      ? `; collected: ${settleMs / 1000} s after a provoked collection` +
        (ageMs > 0 ? `, itself ${ageMs / 1000} s after an earlier one` : "")
      : "") +
    `. Replies: ${replyParts.filter((part) => !leftOut.includes(part)).join(", ")}` +
    (blocks ? "; photos and PDFs on the questions, sources, a document offer and an image on the replies" : "") +
    (tasks ? "; instead, six conversations of a finished service-run task each, in the task view" : "") +
    (Object.keys(engineEnv).length ? `; environment ${repeated("--env").join(" ")}` : "") +
    `. Load average ${startLoad} at the start, ${loadAverage()} at the end.`,
);
for (const [binary, result] of results) report(binary, result);
