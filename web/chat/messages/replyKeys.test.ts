import { describe, expect, it } from "vitest";
import { ReplyKeys, type KeyedMessage } from "./replyKeys";

const user = (id: string): KeyedMessage => ({ id, role: "user" });
const assistant = (id: string): KeyedMessage => ({ id, role: "assistant" });

type Step = { conversation?: string | null; busy: boolean; messages: KeyedMessage[] };

// Each case: the store states of successive renders, then the key wanted for each message id.
const cases: Array<{ name: string; steps: Step[]; keys: Record<string, string> }> = [
  {
    name: "a reply keeps the key it was awaited under; the thread's other messages keep their ids",
    steps: [
      { busy: false, messages: [assistant("a1")] },
      { busy: true, messages: [assistant("a1"), user("u1")] },
      { busy: false, messages: [assistant("a1"), user("u1"), assistant("r1")] },
    ],
    keys: { a1: "a1", u1: "u1", r1: "resposta-0" },
  },
  {
    name: "every render running twice changes nothing",
    steps: [
      { busy: true, messages: [user("u1")] },
      { busy: true, messages: [user("u1")] },
      { busy: false, messages: [user("u1"), assistant("r1")] },
      { busy: false, messages: [user("u1"), assistant("r1")] },
      { busy: true, messages: [user("u1"), assistant("r1"), user("u2")] },
      { busy: true, messages: [user("u1"), assistant("r1"), user("u2")] },
      { busy: false, messages: [user("u1"), assistant("r1"), user("u2"), assistant("r2")] },
    ],
    keys: { r1: "resposta-0", r2: "resposta-1" },
  },
  {
    name: "a send that failed with nothing written maps nothing, and a message already there is not the reply",
    steps: [
      { busy: false, messages: [assistant("a1")] },
      { busy: true, messages: [assistant("a1")] },
      { busy: false, messages: [assistant("a1")] },
    ],
    keys: { a1: "a1" },
  },
  {
    name: "opening another conversation forgets the replies of the last one",
    steps: [
      { conversation: "c1", busy: true, messages: [user("u1")] },
      { conversation: "c1", busy: false, messages: [user("u1"), assistant("r1")] },
      { conversation: "c2", busy: false, messages: [user("u1"), assistant("r1")] },
    ],
    keys: { r1: "r1" },
  },
];

describe("ReplyKeys", () => {
  it.each(cases)("$name", ({ steps, keys }) => {
    const replyKeys = new ReplyKeys();
    for (const step of steps) replyKeys.update(step.conversation ?? "c1", step.busy, step.messages);
    for (const [id, key] of Object.entries(keys)) expect(replyKeys.keyOf(id)).toBe(key);
  });

  it("answers a new key for each reply awaited, also after one that failed", () => {
    const replyKeys = new ReplyKeys();
    expect(replyKeys.update("c1", true, [user("u1")])).toBe("resposta-0");
    expect(replyKeys.update("c1", false, [user("u1")])).toBe("resposta-1");
    expect(replyKeys.update("c1", true, [user("u1"), user("u2")])).toBe("resposta-1");
  });
});
