// A reply streamed into the chat store and MarkdownView in Chromium, against the stand-in: the stream is cut at
// 200 random byte offsets in turn (inside events, inside UTF-8 sequences, between the halves of an emoji), the
// client resumes from the characters it holds, and every final text equals the uncut one, with no character lost
// or doubled. Each resume's cursor is also checked against what the cut let through.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { fileURLToPath } from "node:url";
import { STANDIN_TOKEN, startStandin } from "../../../standin/server.mjs";
import { cutReplyStreams, replyCuts, scriptReply } from "../../../standin/routes/chat.mjs";
import { launchChromium } from "../lib/chromium.mjs";
import { startTestPage } from "./lib/testPage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const runs = 200;
// Printed on failure, so that a failing set of offsets can be run again.
const seed = Number(process.env.VADIVARI_CUT_SEED ?? Date.now() % 100000);

// Markdown with the parts that make cuts interesting: multi-byte characters of every length, emoji (two UTF-16
// code units), math, code, a table and a list.
const reply = [
  "## Resumo da viagem ao Gerês 🏔️",
  "",
  "A Joana e o João partem às **8h30**; o custo é $c = n \\cdot 12{,}5$ € por pessoa 😀.",
  "",
  "$$",
  "\\sum_{i=1}^{n} x_i^2 \\geq \\frac{1}{n}\\left(\\sum_{i=1}^{n} x_i\\right)^2",
  "$$",
  "",
  "```python",
  "def custo(pessoas: int) -> float:",
  '    """Preço em € — arredondado."""',
  "    return round(pessoas * 12.5, 2)  # 漢字 ✓",
  "```",
  "",
  "| Dia | Trilho | Distância |",
  "|:---|:---:|---:|",
  "| 1 | Cascata do Arado 💧 | 6 km |",
  "| 2 | Trilho da Preguiça | 11,2 km |",
  "",
  "- [x] Reservar o alojamento",
  "- [ ] Levar água e fruta 🍎🍐",
  "  - protetor solar",
  "",
  "> Nota: consulta a previsão em https://exemplo.pt/tempo antes de sair.",
].join("\n");

let standin;
let page;
let browser;

before(async () => {
  standin = await startStandin();
  page = await startTestPage(join(here, "pages/streamingPage.tsx"), {
    serviceUrl: standin.url,
    title: "Fluxo com cortes",
  });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await page?.close();
  await standin?.close();
});

/** The uncut stream's frames with the byte at which each one is dispatched. */
async function uncutFrames(messageId) {
  const bytes = Buffer.from(
    await (
      await fetch(`${standin.url}/api/chat/${messageId}/stream?cursor=0`, {
        headers: { authorization: `Bearer ${STANDIN_TOKEN}` },
      })
    ).arrayBuffer(),
  );
  const frames = [];
  let start = 0;
  for (;;) {
    const end = bytes.indexOf("\n\n", start);
    if (end < 0) break;
    // A cut fails the read, so an event counts only once its blank line has arrived; a half-received one is asked
    // for again.
    frames.push({
      dispatched: end + 2,
      event: JSON.parse(bytes.subarray(start + "data: ".length, end).toString("utf8")),
    });
    start = end + 2;
  }
  return frames;
}

/**
 * The cursors a resume may ask from after a cut at `at`: the length of any whole run of deltas up to those
 * dispatched before the cut (the browser may drop bytes that arrived just before the connection failed, never
 * invent any). Empty when the end was dispatched, and the client need not ask at all.
 */
function allowedCursors(frames, at) {
  const cursors = [0];
  for (const frame of frames) {
    if (frame.dispatched > at) return { cursors, ended: false };
    if (frame.event.type === "delta") cursors.push(cursors.at(-1) + frame.event.text.length);
    if (frame.event.type === "done") return { cursors, ended: true };
  }
  return { cursors, ended: false };
}

it(`a reply cut at ${runs} random byte offsets and resumed is whole every time`, { timeout: 120_000 }, async () => {
  // Small odd pieces, so that cuts fall between the halves of emoji and inside multi-byte characters.
  scriptReply(standin.store, { text: reply, chunkChars: 7, chunkMs: 0, times: runs });
  cutReplyStreams(standin.store, { at: "random", seed, times: runs, stream: "reply" });

  const tab = await browser.context.newPage();
  const pageErrors = [];
  tab.on("pageerror", (error) => pageErrors.push(error.message));
  await tab.goto(page.url);
  await tab.waitForFunction(() => window.chatTest !== undefined);
  await tab.evaluate(({ url, token }) => window.chatTest.configure(url, token, 0.04), {
    url: standin.url,
    token: STANDIN_TOKEN,
  });
  const results = await tab.evaluate(
    ({ expected, count }) => window.chatTest.runMany("Planeia a viagem", expected, count),
    {
      expected: reply,
      count: runs,
    },
  );
  await tab.close();

  const context = `seed ${seed} (VADIVARI_CUT_SEED=${seed} repeats these offsets)`;
  assert.deepEqual(pageErrors, [], context);
  const cuts = replyCuts(standin.store);
  assert.equal(cuts.length, runs, context);
  assert.equal(results.length, runs);

  // Protocol: one resume, from the end of a whole delta that the cut let through; none needed when the end came.
  const resumes = standin.log.filter(
    (entry) => entry.method === "GET" && /^\/api\/chat\/[^/]+\/stream\?/.test(entry.path),
  );
  const frames = await uncutFrames(cuts[0].messageId);
  const problems = [];
  for (const [index, cut] of cuts.entries()) {
    const allowed = allowedCursors(frames, cut.at);
    const asked = resumes
      .filter((entry) => entry.path.startsWith(`/api/chat/${cut.messageId}/stream?`))
      .map((entry) => Number(new URL(entry.path, standin.url).searchParams.get("cursor")));
    const result = results[index];
    const where = `run ${index + 1}, cut after byte ${cut.at} of ${cut.planned}`;
    const fits = asked.length === 1 ? allowed.cursors.includes(asked[0]) : asked.length === 0 && allowed.ended;
    if (!fits) problems.push(`${where}: resumed from ${JSON.stringify(asked)}, allowed ${allowed.cursors.slice(-3)}…`);
    if (result.text !== reply)
      problems.push(`${where}: final text differs (${result.text.length} of ${reply.length} code units)`);
    if (result.status !== "complete") problems.push(`${where}: status ${result.status} (${result.error})`);
    if (result.strayPaints.length > 0) problems.push(`${where}: painted a text that is no prefix of the reply`);
    if (!result.renderedMatches) problems.push(`${where}: the rendered message differs from the uncut rendering`);
  }
  assert.deepEqual(problems, [], `${context}\n${problems.slice(0, 20).join("\n")}`);
  // The offsets covered the stream: some cuts fell in its first and some in its last tenth.
  const positions = cuts.map((cut) => cut.at / cut.planned);
  assert.ok(positions.some((p) => p < 0.1) && positions.some((p) => p > 0.9), `${context}: offsets ${positions}`);
});
