// A key press in a message box of the real program (the test build, through WebDriver, against the stand-in) beside
// a long thread against the same beside a short one, in one window. Per key press: the synchronous work (keydown
// until its input event has been handled) and keydown to the second animation frame after it; medians and means
// over every key press, and the ratio long / short. Beside each, the same keys in a plain text area put in the box's
// place (the floor: the engine's own work). Asserts nothing. Under a display and a private bus with a keyring
// (bench/shell/run.sh --typing):
//   node bench/shell/typing.mjs [--runs N] [--binary FILE]... [--only WAY,...]
// With several --binary, each program is measured in turn in the same run (an older build beside the current one).
// The ways are in `chatWays` and `codeWay` below.
import { mkdirSync, realpathSync } from "node:fs";
import { loadavg } from "node:os";
import { join } from "node:path";
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { addConversation } from "../../tests/standin/lib/store.mjs";
import { codeScreen, shown } from "../../tests/e2e/shell/code/lib/codeScreen.mjs";
import { navigateInApp } from "../../tests/e2e/shell/lib/appNavigation.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp, waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { figureRows, mean, typedText } from "../web/typingProbe.mjs";
import { codeSession, plainReply, richReply } from "./typingCorpus.mjs";
import { openFromSidebar, restPointerOn } from "../../tests/e2e/shell/chat/sidebarRows.mjs";
import { typesetAll } from "./threadTypeset.mjs";
import { threadShown, typeIntoBoxOrFloor, warmKeys } from "./typingWays.mjs";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const runs = Math.max(3, Number(valuesOf("--runs")[0] ?? 5));
const binaries = valuesOf("--binary").length > 0 ? valuesOf("--binary") : [programBinary];
const only = valuesOf("--only")[0]?.split(",") ?? null;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const composerBox = ".vn-composer-input";
const sidebar = { open: "sidebar", focus: "script", keys: "actions" };
/** The ways a conversation is opened and typed into; the first is the first bench's, kept as it was. */
const chatWays = [
  {
    id: "router",
    title: "opened by the app's router, 3 s to settle, the box clicked, element keys",
    shape: "plain",
    open: "router",
    focus: "click",
    keys: "element",
    paced: true,
    settleMs: 3000,
  },
  {
    id: "sidebar",
    title:
      "opened from the sidebar (the pointer left on its row, whose title is too long and slides), 3 s to settle, " +
      "key actions each after the last one's frames",
    shape: "rich",
    ...sidebar,
    paced: true,
    settleMs: 3000,
  },
  {
    id: "unpaced",
    title: "as sidebar, the keys sent without waiting for the frames",
    shape: "rich",
    ...sidebar,
    paced: false,
    settleMs: 3000,
  },
  {
    id: "fits",
    title: "as sidebar, under the pointer a title that fits",
    shape: "richFits",
    ...sidebar,
    paced: true,
    settleMs: 3000,
  },
  {
    id: "soon",
    title: "as sidebar, typed as soon as the thread shows",
    shape: "rich",
    ...sidebar,
    paced: true,
    settleMs: 0,
  },
  {
    id: "read",
    title: "as sidebar, the thread first read up to its start (every formula and block typeset) and back to its end",
    shape: "rich",
    ...sidebar,
    paced: true,
    settleMs: 3000,
    readThrough: true,
  },
].filter((way) => only === null || only.includes(way.id));
const codeWay = {
  id: "code",
  title: "the code screen's box, the session opened from the rail, 2 s to settle, the box clicked, key actions",
  focus: "click",
  keys: "actions",
  paced: true,
  settleMs: 2000,
};
const codeSteps = [40, 1];
const measureCode = only === null || only.includes(codeWay.id);

/** Seeds the two conversations of each shape that the ways use, and the one visited in between. */
function seedConversations(store) {
  const seed = (title, replies, reply) => {
    const exchanges = Array.from({ length: replies }, (_, n) => [`Pergunta ${n + 1}: e a seguir?`, reply(n)]);
    return { title, replies, messages: replies * 2, id: addConversation(store, { title, exchanges }).id };
  };
  return {
    plain: [seed("Quarenta respostas", 40, plainReply), seed("Uma resposta", 1, plainReply)],
    // Titles wider than the sidebar's row, and titles that fit it.
    rich: [seed("Quarenta respostas com código", 40, richReply), seed("Uma resposta com código", 1, richReply)],
    richFits: [seed("Quarenta", 40, richReply), seed("Uma", 1, richReply)],
    between: seed("Pausa", 1, () => "Até já."),
  };
}

/** Opens `conversation` as `way` does and waits until its thread is shown. */
async function openConversation(app, way, conversation) {
  if (way.open === "router") await navigateInApp(app, `/chat/${conversation.id}`);
  else await openFromSidebar(app, conversation.title);
  await threadShown(app, conversation.messages);
}

/** One visit: opens `conversation` (after another one, so that it is opened anew) and types into `target`. */
async function chatVisit(app, way, conversation, target, between) {
  const open = await app.execute("return document.querySelectorAll('.vn-thread .vn-msg').length;");
  if (open === conversation.messages) await openConversation(app, way, between);
  await openConversation(app, way, conversation);
  if (way.readThrough) {
    await typesetAll(app);
    await app.execute("const thread = document.querySelector('.vn-thread'); thread.scrollTop = thread.scrollHeight;");
  }
  if (way.open === "sidebar") await restPointerOn(app, conversation.title);
  await sleep(way.settleMs);
  return typeIntoBoxOrFloor(app, target, composerBox, "vn-composer-input", way);
}

/**
 * Approves `project` through the scripted folder dialog, then stores a code session of each length for it as the
 * screen saves them, and loads the page again so that the rail lists them.
 */
async function seedCodeSessions(app, project) {
  const { openCodePage } = codeScreen(() => app);
  await openCodePage();
  await app.click(await app.waitForElement(`${shown} .vn-project-open`));
  await app.waitForElement(`${shown} .vn-code-input`, { timeoutMs: 20_000 });
  const sessions = codeSteps.map((steps) => ({ id: `banco-${steps}`, title: `Sessão de ${steps} passos`, steps }));
  await app.execute(
    `const [email, project, sessions] = arguments;
     localStorage.setItem("zazuvedo.workspace." + email, JSON.stringify(
       sessions.map((s) => ({ id: s.id, cwd: project, title: s.title, at: Date.now() }))));
     for (const s of sessions) localStorage.setItem("zazuvedo.sessao." + email + "/" + s.id, JSON.stringify(s.record));`,
    ["ana@exemplo.pt", project, sessions.map((session) => ({ ...session, record: codeSession(session.steps) }))],
  );
  await reloadPage(app);
  await app.waitForElement(composerBox, { timeoutMs: 30_000 });
  await openCodePage();
  return sessions;
}

/** One visit to the code session `session`: shown from the rail, then `target` typed into. */
async function codeVisit(app, session, target) {
  await app.execute(
    `[...document.querySelectorAll(".vn-nav-item")].find((b) => b.textContent.trim() === arguments[0]).click();`,
    [session.title],
  );
  await waitFor(
    () =>
      app.execute("return document.querySelectorAll(arguments[0] + ' .vn-code-user').length === arguments[1];", [
        shown,
        session.steps,
      ]),
    { timeoutMs: 20_000, message: `the transcript of ${session.title}` },
  );
  await sleep(codeWay.settleMs);
  return typeIntoBoxOrFloor(app, target, `${shown} .vn-code-input`, "vn-code-input", codeWay);
}

/** Per target ("box" or "floor"), per thread (long, short), every key press's two figures. */
const emptyFigures = () =>
  Object.fromEntries(["box", "floor"].map((target) => [target, [0, 1].map(() => ({ syncMs: [], frameMs: [] }))]));
function record(figures, target, n, records) {
  for (const entry of records) {
    figures[target][n].syncMs.push(entry.syncMs);
    figures[target][n].frameMs.push(entry.frameMs);
  }
}

async function measureProgram(binary, conversations) {
  const home = createSandbox("vv-bench-typing-");
  const project = join(realpathSync(home.root), "projeto");
  mkdirSync(project, { recursive: true });
  const app = await launchApp({ sandbox: home, binary, env: { VADIVARI_TEST_DIALOG: JSON.stringify([project]) } });
  const figures = Object.fromEntries(
    [...chatWays, ...(measureCode ? [codeWay] : [])].map((way) => [way.id, emptyFigures()]),
  );
  try {
    await app.setWindowRect({ width: 1100, height: 760 });
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(composerBox, { timeoutMs: 30_000 });
    for (let run = 0; run < runs; run++) {
      // The order turns, so that neither thread always comes second.
      const order = run % 2 === 0 ? [0, 1] : [1, 0];
      for (const way of chatWays) {
        for (const target of ["box", "floor"]) {
          for (const n of order) {
            const conversation = conversations[way.shape][n];
            record(figures[way.id], target, n, await chatVisit(app, way, conversation, target, conversations.between));
          }
        }
      }
    }
    if (measureCode) {
      const sessions = await seedCodeSessions(app, project);
      for (let run = 0; run < runs; run++) {
        const order = run % 2 === 0 ? [0, 1] : [1, 0];
        for (const target of ["box", "floor"]) {
          for (const n of order) record(figures.code, target, n, await codeVisit(app, sessions[n], target));
        }
      }
    }
  } finally {
    await app.invoke("token_clear").catch(() => undefined);
    await app.close();
    home.remove();
  }
  return figures;
}

const load = () =>
  loadavg()
    .map((value) => value.toFixed(1))
    .join(" ");
const startLoad = load();
const standin = await startServiceStandin();
const conversations = seedConversations(standin.store);
const results = [];
try {
  for (const binary of binaries) results.push({ binary, figures: await measureProgram(binary, conversations) });
} finally {
  await standin.close();
}

const keys = typedText.length - warmKeys;
console.log(
  `A key press in a message box at 1100 × 760, beside 40 replies of about ` +
    `${(Buffer.byteLength(richReply(0)) / 1024).toFixed(1)} KB against one, and in the code screen beside ` +
    `${codeSteps[0]} steps against ${codeSteps[1]}. Over ${keys} key presses × ${runs} visits per thread, the two in ` +
    `turn. Load average ${startLoad} at the start, ${load()} at the end (the machine is shared: compare the ratios of one run).`,
);
const columns = (a, b, c, d) => `  ${a.padEnd(44)} ${b.padStart(11)} ${c.padStart(9)} ${d.padStart(7)}`;
const ways = [...chatWays, ...(measureCode ? [codeWay] : [])];
const threads = (way) => (way.id === "code" ? ["40 steps", "1 step"] : ["40 replies", "1 reply"]);
for (const { binary, figures } of results) {
  console.log(`\n== ${binary}`);
  for (const way of ways) {
    const [long, short] = threads(way);
    console.log(`\n${way.id}: ${way.title}`);
    for (const [target, title] of [
      ["box", "the box"],
      ["floor", "a plain text area in its place (the floor)"],
    ]) {
      console.log(columns(title, long, short, "ratio"));
      for (const [label, key, statistic] of figureRows) {
        const a = statistic(figures[way.id][target][0][key]);
        const b = statistic(figures[way.id][target][1][key]);
        console.log(columns(label, a.toFixed(1), b.toFixed(1), `${(a / b).toFixed(2)}×`));
      }
    }
    // What the box adds to the engine's own work beside each thread: the part the app can answer for.
    console.log(columns("the box's own share (its mean - the floor's)", long, short, ""));
    for (const [label, key] of [
      ["keydown to input handled (ms)", "syncMs"],
      ["keydown to the second frame (ms)", "frameMs"],
    ]) {
      const share = (n) => mean(figures[way.id].box[n][key]) - mean(figures[way.id].floor[n][key]);
      console.log(columns(label, share(0).toFixed(1), share(1).toFixed(1), ""));
    }
  }
}

// Side by side: the means of every program, long / short and their ratio.
console.log("\nMeans (ms), long thread / short thread (ratio), per program in the order given:");
for (const way of ways) {
  for (const [target, key, label] of [
    ["box", "frameMs", "box, keydown to the second frame"],
    ["box", "syncMs", "box, keydown to input handled"],
    ["floor", "frameMs", "floor, keydown to the second frame"],
    ["floor", "syncMs", "floor, keydown to input handled"],
  ]) {
    const cells = results.map(({ figures }) => {
      const [a, b] = [0, 1].map((n) => mean(figures[way.id][target][n][key]));
      return `${a.toFixed(1)} / ${b.toFixed(1)} (${(a / b).toFixed(2)}×)`.padStart(22);
    });
    console.log(`  ${way.id.padEnd(8)} ${label.padEnd(36)} ${cells.join(" ")}`);
  }
}
