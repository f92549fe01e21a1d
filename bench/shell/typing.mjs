// A key press in the composer of the real program (the test build, through WebDriver, against the stand-in): in a
// conversation of 40 replies of about 4 KB (paragraphs, inline code, formulas, a code block every fourth
// paragraph) against the same key press in a conversation of one such reply. Per key press: the synchronous work
// (keydown until its input event has been handled) and keydown to the second animation frame after it. The two
// conversations take turns in one window; medians and means over every key press, and the ratio long / short.
// Beside it, the same keys in a plain text area put in the composer box's place (the floor: the engine's own
// work). Asserts nothing. Under a display and a private bus with a keyring (bench/shell/run.sh --typing):
//   node bench/shell/typing.mjs [--runs N] [--binary FILE]...
// With several --binary, each program is measured in turn in the same run (an older build beside the current one).
import { STANDIN_TOKEN } from "../../tests/standin/server.mjs";
import { addConversation } from "../../tests/standin/lib/store.mjs";
import { clearField, typeInto } from "../../tests/e2e/shell/chat/chatThread.mjs";
import { navigateInApp } from "../../tests/e2e/shell/lib/appNavigation.mjs";
import { programBinary } from "../../tests/e2e/shell/lib/paths.mjs";
import { createSandbox } from "../../tests/e2e/shell/lib/sandbox.mjs";
import { reloadPage } from "../../tests/e2e/shell/lib/session.mjs";
import { startServiceStandin } from "../../tests/e2e/shell/lib/standin.mjs";
import { launchApp, waitFor } from "../../tests/e2e/shell/lib/webdriver.mjs";
import { figureRows, mean, typedText, typingProbe } from "../web/typingProbe.mjs";
import { loadavg } from "node:os";

const argv = process.argv.slice(2);
const valuesOf = (name) => argv.flatMap((arg, i) => (arg === name && i + 1 < argv.length ? [argv[i + 1]] : []));
const runs = Math.max(3, Number(valuesOf("--runs")[0] ?? 5));
const binaries = valuesOf("--binary").length > 0 ? valuesOf("--binary") : [programBinary];
/** The first key presses of every visit are left out: the focus and the first render of the draft. */
const warmKeys = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A reply of about 4 KB: paragraphs with inline code and formulas, a code block after every fourth paragraph. */
function replyText(n) {
  const parts = [];
  for (let p = 0; Buffer.byteLength(parts.join("\n\n")) < 4000; p++) {
    const k = n * 100 + p;
    parts.push(
      `No passo ${k} a função \`calcula_${k}(x)\` devolve $f_{${k}}(x) = x^{${(k % 7) + 2}} + ${k}x$, e a soma ` +
        `$\\sum_{i=1}^{${k % 50 || 1}} i = ${((k % 50 || 1) * ((k % 50 || 1) + 1)) / 2}$ confirma o valor. ` +
        `Repara que \`lista[${k}]\` guarda o resultado intermédio, e que a derivada $f'(x) = ${(k % 7) + 2}x^{${(k % 7) + 1}}` +
        ` + ${k}$ mostra a taxa de variação em cada ponto do intervalo que estamos a estudar.`,
    );
    if (p % 4 === 3) {
      parts.push(
        [
          "```python",
          `def calcula_${k}(x: float) -> float:`,
          `    """Passo ${k} do exemplo."""`,
          `    total = x ** ${(k % 7) + 2} + ${k} * x`,
          `    return round(total, ${k % 5})`,
          "```",
        ].join("\n"),
      );
    }
  }
  return parts.join("\n\n");
}

/** A conversation of `replies` exchanges in the stand-in's store; answers its id. */
function seedConversation(store, title, replies) {
  const exchanges = Array.from({ length: replies }, (_, n) => [`Pergunta ${n + 1}: e a seguir?`, replyText(n)]);
  return addConversation(store, { title, exchanges, at: store.now() }).id;
}

/**
 * A plain text area with the composer's class in the composer box's place, the box itself hidden: the same key
 * press with none of the app's work, what the engine itself spends (the floor).
 */
const plainBox = `
  const box = document.querySelector(".vn-composer-input");
  const plain = document.createElement("textarea");
  plain.className = "vn-composer-input vn-bench-plain";
  plain.rows = 1;
  plain.style.height = box.style.height;
  box.style.display = "none";
  box.after(plain);`;
const removePlainBox = `
  document.querySelector(".vn-bench-plain").remove();
  document.querySelector(".vn-composer-input").style.display = "";`;

/** Types the sentence key by key into `selector`; answers the figures of each key press, then empties the box. */
async function typeKeys(app, selector) {
  const box = await app.find(selector);
  await app.click(box);
  await app.execute(typingProbe);
  for (const key of typedText) {
    await typeInto(app, box, key);
    await app.executeAsync(
      `const done = arguments[0];
       const check = () => {
         const last = window.__typing.records.at(-1);
         if (last && last.frameMs !== null && last.syncMs !== null) done(); else requestAnimationFrame(check);
       };
       check();`,
    );
  }
  const records = await app.execute("return window.__typing.records;");
  await clearField(app, box);
  if (records.length !== typedText.length) {
    throw new Error(`${records.length} key presses recorded for ${typedText.length} keys typed`);
  }
  return records.slice(warmKeys);
}

/** Opens the conversation, lets it settle, and types into the composer and into the plain box in its place. */
async function typeIn(app, conversation) {
  await navigateInApp(app, `/chat/${conversation.id}`);
  await waitFor(
    () =>
      app.execute("return document.querySelectorAll('.vn-thread .vn-msg').length === arguments[0];", [
        conversation.messages,
      ]),
    { timeoutMs: 30_000, message: `the ${conversation.messages} messages of ${conversation.title}` },
  );
  // Formulas and code near the view are typeset and highlighted in idle time after the thread is shown.
  await sleep(3000);
  const composer = await typeKeys(app, ".vn-composer-input");
  await app.execute(plainBox);
  try {
    return { composer, plain: await typeKeys(app, ".vn-bench-plain") };
  } finally {
    await app.execute(removePlainBox);
  }
}

async function measureProgram(binary, conversations) {
  const home = createSandbox("vv-bench-typing-");
  const app = await launchApp({ sandbox: home, binary });
  const figures = { composer: conversations.map(() => ({ syncMs: [], frameMs: [] })) };
  figures.plain = conversations.map(() => ({ syncMs: [], frameMs: [] }));
  try {
    await app.setWindowRect({ width: 1100, height: 760 });
    await app.invoke("token_set", { token: STANDIN_TOKEN });
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 30_000 });
    for (let run = 0; run < runs; run++) {
      // The order turns, so that neither conversation always comes second.
      const order = run % 2 === 0 ? conversations.keys() : [...conversations.keys()].reverse();
      for (const n of order) {
        const typed = await typeIn(app, conversations[n]);
        for (const way of ["composer", "plain"]) {
          for (const record of typed[way]) {
            figures[way][n].syncMs.push(record.syncMs);
            figures[way][n].frameMs.push(record.frameMs);
          }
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
const conversations = [
  { title: "Quarenta respostas", replies: 40 },
  { title: "Uma resposta", replies: 1 },
].map((entry) => ({
  ...entry,
  messages: entry.replies * 2,
  id: seedConversation(standin.store, entry.title, entry.replies),
}));
const results = [];
try {
  for (const binary of binaries) results.push({ binary, figures: await measureProgram(binary, conversations) });
} finally {
  await standin.close();
}

const keys = typedText.length - warmKeys;
console.log(
  `A key press in the composer at 1100 × 760: ${conversations[0].replies} replies of about ` +
    `${(Buffer.byteLength(replyText(0)) / 1024).toFixed(1)} KB against one. Over ${keys} key presses × ${runs} ` +
    `visits per conversation, the two in turn. Load average ${startLoad} at the start, ${load()} at the end (the ` +
    "machine is shared: compare the ratios of one run).",
);
for (const { binary, figures } of results) {
  for (const [way, title] of [
    ["composer", "the composer"],
    ["plain", "a plain text area in its place (the floor)"],
  ]) {
    console.log(`\n${binary}: ${title}`);
    console.log(`  ${"".padEnd(44)} ${"40 replies".padStart(11)} ${"1 reply".padStart(9)} ${"ratio".padStart(7)}`);
    for (const [label, key, statistic] of figureRows) {
      const long = statistic(figures[way][0][key]);
      const short = statistic(figures[way][1][key]);
      console.log(
        `  ${label.padEnd(44)} ${long.toFixed(1).padStart(11)} ${short.toFixed(1).padStart(9)} ${`${(long / short).toFixed(2)}×`.padStart(7)}`,
      );
    }
  }
  // What the composer adds to the engine's own work in each conversation: the part the app can answer for.
  console.log(`\n${binary}: the composer's own share (composer mean - floor mean)`);
  for (const [label, key] of [
    ["keydown to input handled (ms)", "syncMs"],
    ["keydown to the second frame (ms)", "frameMs"],
  ]) {
    const share = (n) => mean(figures.composer[n][key]) - mean(figures.plain[n][key]);
    // Within the clock's step of the floor, a ratio says nothing.
    const ratio = share(1) >= 0.5 ? `${(share(0) / share(1)).toFixed(2)}×` : "—";
    console.log(
      `  ${label.padEnd(44)} ${share(0).toFixed(1).padStart(11)} ${share(1).toFixed(1).padStart(9)} ${ratio.padStart(7)}`,
    );
  }
}
