// The chat in the real program, driven through WebDriver against the stand-in: the session stored through the
// shell's token store, a message typed into the composer and sent with Enter, the streamed reply with highlighted
// code and typeset math, a regenerated reply, an edited first message, the branch arrows, and the conversation in
// the sidebar after the program starts again.

import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { STANDIN_TOKEN } from "../../../standin/server.mjs";
import { scriptReply } from "../../../standin/routes/chat.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { storySteps } from "../lib/steps.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";
import { clearField, enterKey, streamRecord, typeInto, waitForThread, watchStream } from "./chatThread.mjs";
import { reloadPage } from "../lib/session.mjs";

const prompt = "Como calculo a área de um círculo em Python?";
const firstReply = [
  "A área de um círculo de raio $r$ é $A = \\pi r^2$. Em Python:",
  "",
  "```python",
  "def area(raio: float) -> float:",
  '    """Área do círculo."""',
  "    return 3.14159 * raio ** 2",
  "```",
  "",
  "$$",
  "\\int_0^{r} 2\\pi t \\, dt = \\pi r^2",
  "$$",
  "",
  "Para $r = 2$ dá cerca de 12,57.",
].join("\n");
const secondReply = [
  "Com a constante da biblioteca, $\\pi \\approx 3{,}14159$:",
  "",
  "```python",
  "import math",
  "",
  "def area(raio):",
  "    return math.pi * raio ** 2",
  "```",
].join("\n");
const editedPrompt = "E o perímetro?";
const editedReply = "O perímetro é $P = 2\\pi r$.";

/**
 * The first reply comes slowly, over about two seconds, so that it is painted many times on its way even when the
 * web view paints nothing for a moment after the send (WebKitGTK's compositing does that under Xvfb). The others
 * come faster.
 */
const slowPace = { chunkChars: 3, chunkMs: 20 };
const pace = { chunkChars: 8, chunkMs: 10 };

let standin;
let home;
let app;
/** Set when a step fails: the steps after it build on it and are skipped. */
const ids = {};

const step = storySteps("chat", {
  app: () => app,
  standin: () => standin,
  describeRequest: (entry) => {
    const session = entry.headers.authorization === `Bearer ${STANDIN_TOKEN}` ? "" : " (no session token)";
    return `${entry.method} ${entry.path} ${entry.status}${entry.method === "OPTIONS" ? "" : session}`;
  },
});

/** The stand-in's requests since `from` with that method and path. */
function requests(from, method, path) {
  return standin.log.slice(from).filter((entry) => entry.method === method && entry.path === path);
}

/**
 * Presses the sidebar row titled `title` until the program asks the service for that conversation. Just after the
 * program starts, the rows may be drawn again under the pointer (a stale row) and WebKitGTK may drop a click that
 * comes before its first frames; neither is what this test is about.
 */
async function openFromSidebar(title, conversationId) {
  const path = `/api/conversations/${conversationId}`;
  await waitFor(
    async () => {
      const from = standin.log.length;
      let row = null;
      for (const button of await app.findAll(".vn-sidebar .vn-conversation")) {
        if ((await app.text(button)).trim() === title) row = button;
      }
      if (row === null) return false;
      await app.click(row).catch((error) => {
        if (error.error !== "stale element reference") throw error;
      });
      const asked = () => requests(from, "GET", path).length > 0;
      return waitFor(asked, { timeoutMs: 3000, message: `GET ${path}` }).catch(() => false);
    },
    { timeoutMs: 30_000, message: `the sidebar row "${title}" to open its conversation` },
  );
}

const bodyOf = (entry) => JSON.parse(entry.body);

/** A reply whose code is highlighted and whose formulas are typeset (both libraries load on first use). */
const rendered = (reply) =>
  reply !== undefined &&
  reply.code.every((block) => block.tokens.length > 0) &&
  reply.math.every((math) => math.typeset);

/** The value of the first field matching `selector`. */
const fieldValue = (selector) => app.execute("return document.querySelector(arguments[0]).value;", [selector]);

function assertRenderedFirstReply(reply) {
  assert.equal(reply.code.length, 1, "one code block");
  const [block] = reply.code;
  assert.equal(block.lang, "python");
  assert.equal(block.language, "python");
  assert.equal(
    block.text,
    'def area(raio: float) -> float:\n    """Área do círculo."""\n    return 3.14159 * raio ** 2',
  );
  const tokens = (kind) =>
    block.tokens.filter(([className]) => className.split(" ").includes(kind)).map(([, text]) => text);
  assert.deepEqual(tokens("hljs-keyword"), ["def", "return"], "the keywords are highlighted");
  assert.deepEqual(tokens("hljs-string"), ['"""Área do círculo."""'], "the docstring is highlighted");
  assert.ok(tokens("hljs-number").includes("3.14159"), "the number is highlighted");

  assert.deepEqual(
    reply.math.map(({ display, typeset, tex, raw }) => ({ display, typeset, tex, raw })),
    [
      { display: false, typeset: true, tex: "r", raw: null },
      { display: false, typeset: true, tex: "A = \\pi r^2", raw: null },
      { display: true, typeset: true, tex: "\\int_0^{r} 2\\pi t \\, dt = \\pi r^2", raw: null },
      { display: false, typeset: true, tex: "r = 2", raw: null },
    ],
    "every formula is typeset by KaTeX",
  );
  assert.ok(!reply.text.includes("$") && !reply.text.includes("```"), "no Markdown marks are left in the text");
  assert.ok(reply.text.includes("A área de um círculo de raio") && reply.text.includes("dá cerca de 12,57."));
}

before(async () => {
  standin = await startServiceStandin();
  home = createSandbox("vv-shell-chat-");
});

after(async () => {
  // The keyring outlives this test; the next one starts without its session.
  await app?.invoke("token_clear").catch(() => undefined);
  await app?.close();
  home?.remove();
  await standin?.close();
});

describe("the chat in the real program", { timeout: 240_000 }, () => {
  step("signs in through the shell's token store", async () => {
    app = await launchApp({ sandbox: home });
    // Whatever an earlier run left in the keyring: without a session the page shows the sign-in screen.
    assert.deepEqual(await app.invoke("token_clear"), { ok: true, value: null });
    await reloadPage(app);
    await app.waitForElement(".vn-login", { timeoutMs: 20_000 });

    assert.deepEqual(await app.invoke("token_set", { token: STANDIN_TOKEN }), { ok: true, value: null });
    const from = standin.log.length;
    await reloadPage(app);
    await app.waitForElement(".vn-composer-input", { timeoutMs: 20_000 });
    assert.equal((await app.findAll(".vn-login")).length, 0);
    const me = requests(from, "GET", "/api/me");
    assert.equal(me.length, 1);
    assert.equal(me[0].headers.authorization, `Bearer ${STANDIN_TOKEN}`);
  });

  step("sends a message typed into the composer and shows the streamed reply with code and math", async () => {
    scriptReply(standin.store, { text: firstReply, ...slowPace });
    await watchStream(app);
    const from = standin.log.length;
    const composer = await app.find(".vn-composer-input");
    await app.click(composer);
    await typeInto(app, composer, prompt);
    assert.equal(await fieldValue(".vn-composer-input"), prompt);
    await typeInto(app, composer, enterKey);

    const thread = await waitForThread(
      app,
      ({ messages }) => messages.length === 2 && messages[1].code.length > 0 && rendered(messages[1]),
      { message: "the finished reply" },
    );
    const [user, reply] = thread.messages;
    assert.equal(user.role, "user");
    assert.equal(user.text, prompt);
    assert.equal(user.branch, null, "a single message has no branch arrows");
    assert.equal(reply.role, "assistant");
    assertRenderedFirstReply(reply);
    assert.equal(await fieldValue(".vn-composer-input"), "", "the composer is emptied");
    // Kept for a person to look at the rendering.
    await app.screenshot("chat-streamed-reply");

    // The reply arrived in pieces: the streaming message painted a growing text behind a cursor.
    const record = await streamRecord(app);
    assert.ok(record.cursor, "the cursor showed while the reply was written");
    assert.ok(record.paints.length >= 5, `the reply was painted ${record.paints.length} times on its way`);
    assert.deepEqual(record.errors, []);

    const sent = requests(from, "POST", "/api/chat");
    assert.equal(sent.length, 1);
    const body = bodyOf(sent[0]);
    assert.deepEqual(body.content, [{ type: "text", text: prompt }]);
    assert.equal("conversationId" in body, false, "a new conversation");
    assert.equal("parentId" in body, false);

    ids.firstReply = reply.id;
    ids.conversation = standin.store.messages.get(reply.id)?.conversationId;
    assert.ok(ids.conversation, "the reply is the service's message");
  });

  step("regenerates the reply into a second branch", async () => {
    scriptReply(standin.store, { text: secondReply, ...pace });
    const from = standin.log.length;
    await app.click(await app.find('.vn-thread .vn-msg-assistant button[aria-label="Regenerar"]'));

    const thread = await waitForThread(
      app,
      ({ messages }) => messages[1]?.branch === "2/2" && messages[1].code.length > 0 && rendered(messages[1]),
      { message: "the regenerated reply" },
    );
    const [user, reply] = thread.messages;
    assert.equal(thread.messages.length, 2);
    // The thread is now the service's: the user's message carries its id there.
    assert.equal(user.text, prompt);
    assert.equal(standin.store.messages.get(user.id)?.text, prompt);
    assert.notEqual(reply.id, ids.firstReply);
    assert.deepEqual([reply.previousEnabled, reply.nextEnabled], [true, false]);
    assert.equal(reply.code[0].text, "import math\n\ndef area(raio):\n    return math.pi * raio ** 2");
    assert.deepEqual(
      reply.math.map((m) => [m.tex, m.typeset]),
      [["\\pi \\approx 3{,}14159", true]],
    );

    const sent = requests(from, "POST", "/api/chat");
    assert.equal(sent.length, 1);
    const body = bodyOf(sent[0]);
    assert.equal(body.regenerateOf, ids.firstReply);
    assert.equal(body.conversationId, ids.conversation);
    assert.deepEqual(body.content, [{ type: "text", text: "" }]);
    ids.firstUser = user.id;
    ids.secondReply = reply.id;
  });

  step("edits the first message into a branch of its own", async () => {
    scriptReply(standin.store, { text: editedReply, ...pace });
    const from = standin.log.length;
    await app.click(await app.find('.vn-thread .vn-msg-user button[aria-label="Editar"]'));
    const field = await app.waitForElement('.vn-msg-user textarea[aria-label="Editar mensagem"]');
    assert.equal(await fieldValue(".vn-edit-input"), prompt, "the editor holds the text");
    await clearField(app, field);
    await typeInto(app, field, editedPrompt);
    await app.click(await app.find(".vn-msg-user .vn-edit-save"));

    const thread = await waitForThread(
      app,
      ({ messages }) =>
        messages[0]?.branch === "2/2" && messages[1]?.text.includes("perímetro") && rendered(messages[1]),
      { message: "the edited branch" },
    );
    const [user, reply] = thread.messages;
    assert.equal(thread.messages.length, 2);
    assert.equal(user.text, editedPrompt);
    assert.deepEqual([user.previousEnabled, user.nextEnabled], [true, false]);
    assert.equal(reply.branch, null, "the new branch's reply has no alternatives");
    assert.deepEqual(
      reply.math.map((m) => [m.tex, m.typeset]),
      [["P = 2\\pi r", true]],
    );

    const sent = requests(from, "POST", "/api/chat");
    assert.equal(sent.length, 1);
    const body = bodyOf(sent[0]);
    assert.deepEqual(body.content, [{ type: "text", text: editedPrompt }]);
    assert.equal(body.parentId, null, "the edit replaces the first message");
    assert.equal(body.conversationId, ids.conversation);
  });

  step("switches back through the branch arrows", async () => {
    const from = standin.log.length;
    await app.click(await app.find('.vn-thread .vn-msg-user button[aria-label="Ramo anterior"]'));
    let thread = await waitForThread(app, ({ messages }) => messages[0]?.branch === "1/2", {
      message: "the first message's branch",
    });
    assert.equal(thread.messages[0].text, prompt);
    assert.deepEqual([thread.messages[0].previousEnabled, thread.messages[0].nextEnabled], [false, true]);
    // The branch opens at its newest reply.
    assert.equal(thread.messages[1].id, ids.secondReply);
    assert.equal(thread.messages[1].branch, "2/2");

    await app.click(await app.find('.vn-thread .vn-msg-assistant button[aria-label="Ramo anterior"]'));
    thread = await waitForThread(app, ({ messages }) => messages[1]?.branch === "1/2" && rendered(messages[1]), {
      message: "the first reply's branch",
    });
    assert.equal(thread.messages[1].id, ids.firstReply);
    assertRenderedFirstReply(thread.messages[1]);

    const leaves = requests(from, "POST", `/api/conversations/${ids.conversation}/leaf`);
    assert.deepEqual(
      leaves.map((entry) => bodyOf(entry).messageId),
      [ids.firstUser, ids.firstReply],
    );
    assert.deepEqual((await streamRecord(app)).errors, []);
  });

  step("finds the conversation in the sidebar after the program starts again", async () => {
    await app.close();
    app = null;
    app = await launchApp({ sandbox: home });
    const title = standin.store.conversations.get(ids.conversation).title;
    await openFromSidebar(title, ids.conversation);
    assert.equal((await app.findAll(".vn-login")).length, 0, "the stored session signs in again");
    const thread = await waitForThread(app, ({ messages }) => messages.length === 2 && rendered(messages[1]), {
      message: "the reopened conversation",
    });
    // The service kept the branches last chosen.
    assert.deepEqual(
      thread.messages.map((m) => [m.id, m.branch]),
      [
        [ids.firstUser, "1/2"],
        [ids.firstReply, "1/2"],
      ],
    );
    assert.equal(thread.messages[0].text, prompt);
    assertRenderedFirstReply(thread.messages[1]);
  });
});
