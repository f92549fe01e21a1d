// The task-browser model turns: steps queued as scripted turns, targets named by label and resolved against the
// newest observation in the turn's request.

import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { STANDIN_TOKEN, startStandin } from "../server.mjs";

let standin;
before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

const observation = (n, labels) =>
  JSON.stringify({
    observacao: n,
    url: "https://a.test/",
    elements: labels.map((label, id) => ({ id, kind: "field", label })),
  });

async function steps(list) {
  return fetch(`${standin.url}/__standin/taskbrowser/turns`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(list),
  });
}

/** The tool calls (name and parsed arguments) and the text of one turn answered for `messages`. */
async function turn(messages) {
  const answer = await fetch(`${standin.url}/api/code/turn`, {
    method: "POST",
    headers: { authorization: `Bearer ${STANDIN_TOKEN}`, "content-type": "application/json" },
    body: JSON.stringify({ brand: "orvan", messages, stream: true }),
  });
  assert.equal(answer.status, 200);
  const deltas = (await answer.text())
    .split("\n")
    .filter((line) => line.startsWith("data: {"))
    .map((line) => JSON.parse(line.slice(6)).choices?.[0]?.delta ?? {});
  const pieces = deltas.flatMap((delta) => delta.tool_calls ?? []);
  const name = pieces.map((piece) => piece.function?.name ?? "").join("");
  const args = pieces.map((piece) => piece.function?.arguments ?? "").join("");
  return { name, args: args === "" ? null : JSON.parse(args), text: deltas.map((d) => d.content ?? "").join("") };
}

describe("task-browser turns", () => {
  it("answers each step in order, resolving labels in the newest observation", async () => {
    const queued = await steps([
      { observe: true },
      { fill: "Nome", value: "Ana" },
      { click: "enviar", reason: "Envia." },
      { scroll: "up" },
      { text: "Feito." },
    ]);
    assert.equal(queued.status, 204);
    const user = { role: "user", content: "Objetivo: x" };
    assert.deepEqual(await turn([user]), { name: "work_observe", args: {}, text: "" });
    const older = { role: "tool", tool_call_id: "a", content: observation(1, ["Nome"]) };
    const newer = { role: "tool", tool_call_id: "b", content: observation(2, ["Email", "Nome", "Enviar pedido"]) };
    assert.deepEqual((await turn([user, older, newer])).args, {
      action: "fill",
      target: 1,
      value: "Ana",
      reason: "Preenche o campo pedido.",
    });
    // No exact label: the first that contains it, case aside.
    assert.deepEqual((await turn([user, newer, { role: "tool", tool_call_id: "c", content: '{"ok":true}' }])).args, {
      action: "click",
      target: 2,
      reason: "Envia.",
    });
    assert.deepEqual((await turn([user])).args, { direction: "up" });
    assert.equal((await turn([user])).text, "Feito.");
  });

  it("an unknown label gives an id that no page has", async () => {
    await steps([{ click: "Não existe" }]);
    const { args } = await turn([{ role: "tool", tool_call_id: "a", content: observation(1, ["Nome"]) }]);
    assert.equal(args.target, 9999);
  });

  it("refuses a step list it cannot read", async () => {
    for (const body of [[], [{ voar: true }], ["x"], { observe: true }]) {
      const answer = await steps(body);
      assert.equal(answer.status, 400, JSON.stringify(body));
    }
  });
});
