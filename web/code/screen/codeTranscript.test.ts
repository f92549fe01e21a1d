import { describe, expect, it } from "vitest";
import type { CodeItem } from "../codeSessions";
import type { SubAgentProgress } from "../subAgents";
import {
  agentRunning,
  finishTool,
  growAnswer,
  lastChangeNumber,
  markUndone,
  mirrorHistory,
  putAgent,
  relabelLastTool,
} from "./codeTranscript";

const user: CodeItem = { kind: "user", text: "olá" };
const answer: CodeItem = { kind: "assistant", text: "Vou " };
const tool = (label: string, ok?: boolean): CodeItem =>
  ok === undefined ? { kind: "tool", label } : { kind: "tool", label, ok };
const change = (id: string, revertida = false): CodeItem => ({
  kind: "mudanca",
  id,
  caminho: "a.txt",
  antes: "um",
  depois: "dois",
  revertida,
  turno: 1,
});
const agent = (id: string, status: SubAgentProgress["status"]): SubAgentProgress => ({
  id,
  title: `agente ${id}`,
  status,
  elapsedMs: 0,
  inputTokens: 0,
  outputTokens: 0,
});

describe("growAnswer", () => {
  it.each<[string, CodeItem[], number, CodeItem[], number]>([
    ["starts an answer in an empty transcript", [], -1, [{ kind: "assistant", text: "lê" }], 0],
    ["grows the answer while it is the last item", [user, answer], 1, [user, { kind: "assistant", text: "Vou lê" }], 1],
    [
      "starts a new answer once a tool step followed the growing one",
      [answer, tool("ler a.txt")],
      0,
      [answer, tool("ler a.txt"), { kind: "assistant", text: "lê" }],
      2,
    ],
    [
      "starts a new answer after the last one was closed",
      [user, answer],
      -1,
      [user, answer, { kind: "assistant", text: "lê" }],
      2,
    ],
  ])("%s", (_name, items, growing, expected, grows) => {
    expect(growAnswer(items, growing, "lê")).toEqual({ items: expected, growing: grows });
  });
});

describe("tool steps", () => {
  it.each<[string, CodeItem[], CodeItem[]]>([
    [
      "relabels the last tool step and keeps its mark",
      [tool("a", true), user, tool("b", false)],
      [tool("a", true), user, tool("novo", false)],
    ],
    ["relabels a running step without giving it a mark", [tool("a")], [tool("novo")]],
    ["leaves a transcript without tool steps alone", [user, answer], [user, answer]],
  ])("relabelLastTool %s", (_name, items, expected) => {
    expect(relabelLastTool(items, "novo")).toEqual(expected);
  });

  it.each<[string, CodeItem[], boolean, { items: CodeItem[]; label: string } | null]>([
    ["ends the last running step", [tool("a"), tool("b")], true, { items: [tool("a"), tool("b", true)], label: "b" }],
    [
      "skips steps that already ended",
      [tool("a"), tool("b", true), user],
      false,
      { items: [tool("a", false), tool("b", true), user], label: "a" },
    ],
    ["answers null when no step runs", [tool("a", true), user], true, null],
  ])("finishTool %s", (_name, items, ok, expected) => {
    expect(finishTool(items, ok)).toEqual(expected);
  });
});

describe("sub-agents", () => {
  it("appends a new sub-agent and replaces its item in place as it progresses", () => {
    const started = putAgent([user], agent("g", "running"));
    expect(started).toEqual([user, { kind: "agent", agent: agent("g", "running") }]);
    const other = putAgent([...started, answer], agent("h", "running"));
    const ended = putAgent(other, agent("g", "completed"));
    expect(ended).toEqual([
      user,
      { kind: "agent", agent: agent("g", "completed") },
      answer,
      { kind: "agent", agent: agent("h", "running") },
    ]);
  });

  it.each<[string, CodeItem[], boolean]>([
    ["running", [{ kind: "agent", agent: agent("g", "running") }], true],
    ["already ended", [{ kind: "agent", agent: agent("g", "cancelled") }], false],
    ["not shown", [{ kind: "agent", agent: agent("h", "running") }], false],
  ])("agentRunning of a sub-agent %s", (_name, items, expected) => {
    expect(agentRunning(items, "g")).toBe(expected);
  });
});

describe("changes", () => {
  it.each<[string, CodeItem[], number]>([
    ["no changes", [user, answer], 0],
    ["the highest number, wherever it stands", [change("mud_3"), change("mud_12"), change("mud_7")], 12],
    ["ids that are not numbered are skipped", [change("mud_x"), change("mud_2")], 2],
  ])("lastChangeNumber with %s", (_name, items, expected) => {
    expect(lastChangeNumber(items)).toBe(expected);
  });

  it("marks only the change with that id as undone", () => {
    expect(markUndone([change("mud_1"), change("mud_2"), user], "mud_2")).toEqual([
      change("mud_1"),
      change("mud_2", true),
      user,
    ]);
  });
});

it("gives a new mirror the user's and the agent's texts only", () => {
  expect(mirrorHistory([user, tool("a"), answer, change("mud_1"), { kind: "error", text: "falhou" }])).toEqual([
    { role: "user", text: "olá" },
    { role: "assistant", text: "Vou " },
  ]);
});
