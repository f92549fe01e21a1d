// Long frames over a long spell of typing beside a long conversation that has been read through, in the real
// program (the test build, through WebDriver, against the stand-in): the conversation of 40 replies of the typing
// benchmark, opened from the sidebar and scrolled up to its start until every formula is typeset, then a key typed
// every 250 ms for a while, as a person writes a long message. Every animation frame of the spell is timed in the
// page; the figures are the frames of 250 ms and more, with when they came, the longest frame and how many took
// 100 ms or more. What it is for: a stall that comes now and then (the web process giving memory back, a collection)
// falls between the key presses of the typing benchmark. Asserts nothing. Under a display and a private bus with a
// keyring (bench/shell/run.sh --stalls):
//   node bench/shell/frameStalls.mjs [--seconds N] [--binary FILE]...
// With several --binary, each program is measured in turn in the same run, against the same stand-in.
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { addConversation } from "../../tests/standin/lib/store.mjs";
import { openFromSidebar } from "../../tests/e2e/shell/chat/sidebarRows.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { loadAverage } from "./loadAverage.mjs";
import { typesetAll } from "./threadTypeset.mjs";
import { richReply } from "./typingCorpus.mjs";
import { pressKey, threadShown } from "./typingWays.mjs";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const seconds = Math.max(30, Number(valuesOf("--seconds")[0] ?? 100));
const binaries = valuesOf("--binary").length > 0 ? valuesOf("--binary") : [programBinary];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const title = "Quarenta respostas para ler";
const replies = 40;

/** Starts timing every animation frame; `window.__frames` holds [seconds into the spell, frame length in ms]. */
const frameClock = `
  window.__frames = [];
  const start = performance.now();
  let last = start;
  const tick = (now) => {
    window.__frames.push([(now - start) / 1000, now - last]);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame((now) => { last = now; requestAnimationFrame(tick); });`;

async function measureProgram(binary) {
  const home = createSandbox("vv-bench-stalls-");
  const app = await launchApp({ sandbox: home, binary });
  try {
    await app.setWindowRect({ width: 1100, height: 760 });
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
    await openFromSidebar(app, title);
    await threadShown(app, replies * 2);
    await typesetAll(app);
    await app.execute("const thread = document.querySelector('.vn-thread'); thread.scrollTop = thread.scrollHeight;");
    await sleep(3000);
    await app.execute("document.querySelector('.vn-composer-input').focus();");
    await app.execute(frameClock);
    const end = Date.now() + seconds * 1000;
    for (let n = 0; Date.now() < end; n++) {
      // The box is emptied every 40 keys (all selected, then Backspace), so that it stays one line high.
      if (n % 40 === 39) await app.execute("document.querySelector('.vn-composer-input').select();");
      await pressKey(app, n % 40 === 39 ? "\uE003" : "abcdefghij"[n % 10]);
      await sleep(250);
    }
    const frames = await app.execute("return window.__frames;");
    return {
      frames: frames.length,
      stalls: frames.filter(([, ms]) => ms >= 250),
      longest: Math.max(...frames.map(([, ms]) => ms)),
      over100: frames.filter(([, ms]) => ms >= 100).length,
    };
  } finally {
    await app.invoke("token_clear").catch(() => undefined);
    await app.close();
    home.remove();
  }
}

const startLoad = loadAverage();
const standin = await startServiceStandin();
const exchanges = Array.from({ length: replies }, (_, n) => [`Pergunta ${n + 1}: e a seguir?`, richReply(n)]);
addConversation(standin.store, { title, exchanges });
const results = [];
try {
  for (const binary of binaries) results.push({ binary, ...(await measureProgram(binary)) });
} finally {
  await standin.close();
}
console.log(
  `Frames over ${seconds} s of a key every 250 ms beside ${replies} replies read through, at 1100 × 760. Load ` +
    `average ${startLoad} at the start, ${loadAverage()} at the end (the machine is shared: compare within one run).`,
);
for (const { binary, frames, stalls, longest, over100 } of results) {
  console.log(`\n${binary}`);
  console.log(`  frames ${frames}, of 100 ms or more ${over100}, longest ${Math.round(longest)} ms`);
  const listed = stalls.map(([at, ms]) => `${Math.round(ms)} ms at ${at.toFixed(0)} s`).join(", ");
  console.log(`  frames of 250 ms or more: ${listed || "none"}`);
}
