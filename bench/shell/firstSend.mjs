// The first message sent after the program starts, in the real program (the test build, through WebDriver,
// against the stand-in): the longest frame the page sees from the send until the reply has finished, and the time
// from the send to the first frame that shows the reply's text. Two ways, in turn: the shell as it chooses to paint
// (on the CPU where GL would be Mesa's software rasteriser), and with WebKit's GL compositing. Prints medians and
// ratios; asserts nothing. Under a display and a private bus with a keyring (bench/shell/run.sh --first-send):
//   node bench/shell/firstSend.mjs [--runs N] [--binary FILE]...
// With --binary (repeatable), the ways are those programs as they choose to paint, in turn (an older build beside
// the current one).
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { scriptReply } from "../../tests/standin/routes/chat.mjs";
import { enterKey, typeInto, waitForThread } from "../../tests/e2e/shell/chat/chatThread.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { loadAverage } from "./loadAverage.mjs";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const runs = Math.max(5, Number(valuesOf("--runs")[0] ?? 5));
const binaries = valuesOf("--binary");

// A reply with a formula and a code block, so that the lazily loaded typesetter and highlighter come in as well.
const reply = [
  "A área de um círculo de raio $r$ é $A = \\pi r^2$. Em Python:",
  "",
  "```python",
  "def area(raio: float) -> float:",
  "    return 3.14159 * raio ** 2",
  "```",
  "",
  "$$",
  "\\int_0^{r} 2\\pi t \\, dt = \\pi r^2",
  "$$",
].join("\n");

// Every animation frame from now on, the moment Enter goes down, and the first mutation that gives the reply text.
const recorder = `
  window.__frames = [];
  const tick = (time) => { window.__frames.push(time); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.__sent = null;
  window.__replyText = null;
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && window.__sent === null) window.__sent = performance.now();
  }, true);
  new MutationObserver(() => {
    const bubble = document.querySelector(".vn-bubble-assistant");
    if (window.__replyText === null && bubble && bubble.textContent.trim() !== "") window.__replyText = performance.now();
  }).observe(document.body, { subtree: true, childList: true, characterData: true });`;

const ways =
  binaries.length > 0
    ? binaries.map((binary) => ({ name: binary, binary, env: {} }))
    : [
        { name: "vadivari (its own choice)", env: {} },
        { name: "vadivari, GL compositing", env: { VADIVARI_TEST_HARDWARE_ACCELERATION: "webkit" } },
      ];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function once(standin, home, way) {
  const app = await launchApp({ sandbox: home, env: way.env, binary: way.binary });
  try {
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
    await app.execute(recorder);
    scriptReply(standin.store, { text: reply, chunkChars: 8, chunkMs: 10 });
    const composer = await app.find(".vn-composer-input");
    await app.click(composer);
    await typeInto(app, composer, "Como calculo a área de um círculo?");
    await typeInto(app, composer, enterKey);
    await waitForThread(
      app,
      ({ messages }) =>
        messages.length === 2 &&
        messages[1].code.every((block) => block.tokens.length > 0) &&
        messages[1].math.length > 0 &&
        messages[1].math.every((math) => math.typeset),
      { timeoutMs: 60_000, message: "the finished reply" },
    );
    const { frames, sent, replyText, end } = await app.execute(
      "return { frames: window.__frames, sent: window.__sent, replyText: window.__replyText, end: performance.now() };",
    );
    // A page that draws no frame at all until the end stalled all that time.
    const points = [sent, ...frames.filter((time) => time > sent), end];
    let longest = 0;
    for (let i = 1; i < points.length; i++) longest = Math.max(longest, points[i] - points[i - 1]);
    const shown = points.find((time, i) => i > 0 && time >= replyText);
    return { longest, toText: shown - sent };
  } finally {
    await app.invoke("token_clear").catch(() => undefined);
    await app.close();
  }
}

const startLoad = loadAverage();
const standin = await startServiceStandin();
const homes = ways.map(() => createSandbox("vv-bench-send-"));
const figures = ways.map(() => ({ longest: [], toText: [] }));
try {
  for (let i = 0; i < runs; i++) {
    for (const [n, way] of ways.entries()) {
      const result = await once(standin, homes[n], way);
      figures[n].longest.push(result.longest);
      figures[n].toText.push(result.toText);
    }
  }
} finally {
  for (const home of homes) home.remove();
  await standin.close();
}
const width = Math.max(28, ...ways.map((way) => way.name.length));
console.log(
  `The first send after start (median of ${runs} starts each, the ways in turn). Load average ${startLoad} at the ` +
    `start, ${loadAverage()} at the end.`,
);
console.log(`  ${"".padEnd(width)} ${"longest frame ms".padStart(17)} ${"send to reply text ms".padStart(22)}`);
for (const [n, way] of ways.entries()) {
  const { longest, toText } = figures[n];
  console.log(
    `  ${way.name.padEnd(width)} ${median(longest).toFixed(0).padStart(17)} ${median(toText).toFixed(0).padStart(22)}`,
  );
}
if (ways.length > 1) {
  const ratio = (key) => (median(figures[0][key]) / median(figures[1][key])).toFixed(2);
  console.log(
    `  ${ways[0].name} / ${ways[1].name}: longest frame ${ratio("longest")}, send to reply text ${ratio("toText")}`,
  );
}
for (const key of ["longest", "toText"]) {
  console.log(
    `  every run, ${key === "longest" ? "longest frame" : "send to reply text"} ms: ` +
      figures.map((f, n) => `${ways[n].name}: ${f[key].map(Math.round).join(" ")}`).join("; "),
  );
}
