import { describe, expect, it } from "vitest";
import type { RemoteCommand } from "./codeMirror";
import { remoteSteps, type RemoteScreenState, type RemoteStep } from "./remoteSteps";

const idle: RemoteScreenState = { busy: false, folderBusy: false };
const message = (id: string, text: unknown = "olá"): RemoteCommand => ({ id, kind: "message", text: text as string });
const run = (text = "olá"): RemoteStep => ({ kind: "run", text });
const none: RemoteStep = { kind: "none" };

describe("remoteSteps", () => {
  it.each<[string, Array<RemoteCommand | null>, RemoteScreenState, Array<[string, RemoteStep]>]>([
    ["runs a message while idle, trimmed", [message("a", "  faz isto \n")], idle, [["a", run("faz isto")]]],
    ["leaves a message for later while a task runs", [message("a")], { busy: true, folderBusy: false }, []],
    [
      "leaves a message for later while another screen runs in the folder",
      [message("a")],
      { busy: false, folderBusy: true },
      [],
    ],
    ["runs the first of two messages and leaves the second", [message("a"), message("b")], idle, [["a", run()]]],
    [
      "handles a blank message without running it, so the next one runs",
      [message("a", "  "), message("b")],
      idle,
      [
        ["a", none],
        ["b", run()],
      ],
    ],
    ["handles a message whose text is not a text as blank", [message("a", 42)], idle, [["a", none]]],
    [
      "changes the model now and leaves a message of the same batch for a later poll",
      [{ id: "m", kind: "model", model: "zell" }, message("a")],
      idle,
      [["m", { kind: "model", brand: "zell" }]],
    ],
    [
      "also holds a message back after a model it does not know",
      [{ id: "m", kind: "model", model: "gpt-9" }, message("a")],
      idle,
      [["m", none]],
    ],
    [
      "holds a message back after an effort, and takes only a known effort",
      [{ id: "e1", kind: "effort", effort: "ultra" }, { id: "e2", kind: "effort", effort: "max" }, message("a")],
      idle,
      [
        ["e1", none],
        ["e2", { kind: "effort", effort: "max" }],
      ],
    ],
    [
      "runs a message that comes before the model change",
      [message("a"), { id: "m", kind: "model", model: "tiska" }],
      idle,
      [
        ["a", run()],
        ["m", { kind: "model", brand: "tiska" }],
      ],
    ],
    [
      "passes approvals and denials on with their approval ids, also while busy",
      [
        { id: "r1", kind: "approve", approvalId: "ap_1" },
        { id: "r2", kind: "deny", approvalId: "ap_2" },
        { id: "r3", kind: "approve" },
      ],
      { busy: true, folderBusy: true },
      [
        ["r1", { kind: "decide", approvalId: "ap_1", answer: true }],
        ["r2", { kind: "decide", approvalId: "ap_2", answer: false }],
        ["r3", { kind: "decide", approvalId: undefined, answer: true }],
      ],
    ],
    ["stops while busy", [{ id: "s", kind: "stop" }], { busy: true, folderBusy: false }, [["s", { kind: "stop" }]]],
    [
      "handles an unknown kind, a repeated id once, and skips entries without an id",
      [{ id: "x", kind: "teleport" }, { id: "x", kind: "stop" }, null, { kind: "stop" } as unknown as RemoteCommand],
      idle,
      [["x", none]],
    ],
  ])("%s", (_name, commands, state, expected) => {
    expect(remoteSteps(commands, state).map(({ id, step }) => [id, step])).toEqual(expected);
  });
});
