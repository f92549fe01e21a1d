// The stand-in's model turns: scripted streams (reasoning, text, split tool calls, usage, frames after [DONE]),
// refusals with their headers, cut connections, the request bodies it keeps, and the fetch tool's pages.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

const turnBody = { brand: "orvan", messages: [{ role: "user", content: "olá" }], stream: true, max_tokens: 4096 };

function askTurn(body = turnBody, headers = auth) {
  return fetch(`${standin.url}/api/code/turn`, {
    method: "POST",
    headers: { ...headers, "content-type": "application/json" },
    body: JSON.stringify(body),
  });
}

async function script(turns) {
  const answer = await fetch(`${standin.url}/__standin/code/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(turns),
  });
  assert.equal(answer.status, 204, await answer.text());
}

const dataLines = (text) =>
  text
    .split("\n")
    .filter((line) => line.startsWith("data: "))
    .map((line) => line.slice("data: ".length));

describe("scripted model turns", () => {
  it("streams reasoning, text, tool-call pieces by index, usage, [DONE] and the frames after it", async () => {
    await script({
      reasoning: "pensar",
      text: "Vou ler o ficheiro.",
      chunkChars: 5,
      toolCalls: [
        { id: "a", name: "read_file", arguments: { path: "README.md" } },
        { name: "list_dir", arguments: '{"path":"."}' },
      ],
      interleave: true,
      usage: { prompt_tokens: 10, completion_tokens: 4 },
      after: ["não é JSON", { choices: [{ delta: { content: "!" } }] }],
    });
    const answer = await askTurn();
    assert.equal(answer.status, 200);
    assert.match(answer.headers.get("content-type"), /^text\/event-stream/);
    const lines = dataLines(await answer.text());
    const done = lines.indexOf("[DONE]");
    assert.deepEqual(lines.slice(done + 1), ["não é JSON", '{"choices":[{"delta":{"content":"!"}}]}']);
    const frames = lines.slice(0, done).map((line) => JSON.parse(line));
    const deltas = frames.map((frame) => frame.choices[0]?.delta ?? {});
    assert.equal(deltas.map((d) => d.reasoning_content ?? "").join(""), "pensar");
    assert.equal(deltas.map((d) => d.content ?? "").join(""), "Vou ler o ficheiro.");
    const pieces = deltas.flatMap((d) => d.tool_calls ?? []);
    // Interleaved, the later index comes first.
    assert.equal(pieces[0].index, 1);
    const joined = (index, key) =>
      pieces
        .filter((piece) => piece.index === index)
        .map((piece) => piece.function[key] ?? "")
        .join("");
    assert.equal(joined(0, "name"), "read_file");
    assert.deepEqual(JSON.parse(joined(0, "arguments")), { path: "README.md" });
    assert.equal(joined(1, "name"), "list_dir");
    assert.ok(pieces.filter((piece) => piece.index === 0).length > 2, "the arguments come in several pieces");
    assert.deepEqual(frames.at(-1).usage, { prompt_tokens: 10, completion_tokens: 4 });
  });

  it("answers scripted turns in order, then the default text, and keeps every request body", async () => {
    await script([{ text: "um", times: 2 }, { text: "dois" }]);
    const texts = [];
    for (let i = 0; i < 4; i++) {
      const lines = dataLines(await (await askTurn({ ...turnBody, brand: `b${i}` })).text());
      texts.push(
        lines
          .filter((line) => line.startsWith("{"))
          .map((line) => JSON.parse(line).choices[0]?.delta?.content ?? "")
          .join(""),
      );
    }
    assert.deepEqual(texts, ["um", "um", "dois", "Olá do Vorn Code."]);
    const kept = await (await fetch(`${standin.url}/__standin/code/turns`)).json();
    assert.deepEqual(
      kept.requests.map((body) => body.brand),
      ["b0", "b1", "b2", "b3"],
    );
  });

  it("refuses a turn with the scripted status, body and retry-after", async () => {
    await script({
      status: 429,
      body: { error: { message: "Ocupado.", code: "plan_concurrency" } },
      headers: { "retry-after": "2" },
    });
    const answer = await askTurn();
    assert.equal(answer.status, 429);
    assert.equal(answer.headers.get("retry-after"), "2");
    assert.deepEqual(await answer.json(), { error: { message: "Ocupado.", code: "plan_concurrency" } });
  });

  it("ends with an in-stream error and can cut the connection mid tool call", async () => {
    await script([
      { text: "x", error: "Modelo indisponível." },
      { toolCalls: [{ name: "bash", arguments: { command: "ls -la" } }], cutAfterBytes: 120 },
    ]);
    const lines = dataLines(await (await askTurn()).text());
    assert.deepEqual(JSON.parse(lines.at(-2)), { error: { message: "Modelo indisponível." } });
    const cut = await askTurn();
    await assert.rejects(cut.text());
  });

  it("checks the token, the body and the script", async () => {
    assert.equal((await askTurn(turnBody, {})).status, 401);
    assert.equal((await askTurn({ messages: "não" })).status, 400);
    const bad = await fetch(`${standin.url}/__standin/code/turns`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ toolCalls: [{ arguments: "{}" }] }),
    });
    assert.equal(bad.status, 400);
  });
});

describe("pages for the fetch tool", () => {
  const get = (path) => fetch(`${standin.url}/paginas${path}`, { redirect: "manual" });

  for (const [path, status, location] of [
    ["/redirecionar?para=http%3A%2F%2Flocalhost%2Fx", 302, "http://localhost/x"],
    ["/redirecionar?para=file%3A%2F%2F%2Fetc%2Fpasswd&codigo=301", 301, "file:///etc/passwd"],
    ["/cadeia/2", 302, "/paginas/cadeia/1"],
    ["/cadeia/0", 302, "/paginas/guia.html"],
  ]) {
    it(`redirects ${path}`, async () => {
      const answer = await get(path);
      assert.equal(answer.status, status);
      assert.equal(answer.headers.get("location"), location);
    });
  }

  it("serves the guide as HTML, a status page, and a long page that stops when the reader leaves", async () => {
    const guide = await get("/guia.html");
    assert.match(guide.headers.get("content-type"), /html/);
    assert.match(await guide.text(), /Primeiro &amp; segundo/);
    assert.equal((await get("/estado/404")).status, 404);
    const big = await get("/grande?mb=1");
    assert.equal(big.headers.get("content-length"), String(1024 * 1024));
    await big.body.cancel();
  });
});
