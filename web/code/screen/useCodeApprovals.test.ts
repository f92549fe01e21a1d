import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { ConfirmRequest } from "../agentTypes";
import type { MirrorUpdate } from "./codeMirror";
import { useCodeApprovals } from "./useCodeApprovals";

const bash: ConfirmRequest = { kind: "bash", summary: "npm test" };
// Longer than the mirror shows, so only this computer may allow it.
const longWrite: ConfirmRequest = { kind: "write", summary: "x".repeat(600) };

function approvals(autoEdits = false) {
  const updates: MirrorUpdate[] = [];
  const openReview = vi.fn();
  const view = renderHook(() =>
    useCodeApprovals({ push: (update) => updates.push(update), autoEditsRef: { current: autoEdits }, openReview }),
  );
  const ask = (request: ConfirmRequest) => {
    const answer: { value?: boolean } = {};
    act(() => {
      void view.result.current.confirm(request).then((value) => (answer.value = value));
    });
    return answer;
  };
  return { view, updates, openReview, ask };
}

const settled = () => act(() => Promise.resolve());

describe("useCodeApprovals", () => {
  it.each<[string, ConfirmRequest, boolean]>([
    ["an edit passes at once", { kind: "edit", summary: "a.txt" }, true],
    ["a write passes at once", { kind: "write", summary: "b.txt" }, true],
    ["a command still waits", bash, false],
    ["a fetch still waits", { kind: "fetch", summary: "https://x.pt" }, false],
  ])("with automatic edits on, %s", async (_name, request, passes) => {
    const { view, ask, openReview } = approvals(true);
    const answer = ask(request);
    await settled();
    expect(answer.value).toBe(passes ? true : undefined);
    expect(view.result.current.pending !== null).toBe(!passes);
    expect(openReview).toHaveBeenCalledTimes(passes ? 0 : 1);
  });

  it("opens the review, tells the mirror, and on an answer clears the approval before resolving it", async () => {
    const { view, ask, updates, openReview } = approvals();
    const answer = ask(bash);
    const pending = view.result.current.pending;
    expect(pending?.id).toMatch(/^ap_/);
    expect(openReview).toHaveBeenCalledWith(true);
    expect(updates).toEqual([
      { status: "awaiting-approval", pending: { id: pending?.id, kind: "bash", summary: "npm test" } },
    ]);
    act(() => view.result.current.settle(true));
    await settled();
    expect(answer.value).toBe(true);
    expect(view.result.current.pending).toBeNull();
    expect(updates.at(-1)).toEqual({ status: "thinking", pending: null });
    // Settling again changes nothing and tells nobody.
    act(() => view.result.current.settle(false));
    expect(updates).toHaveLength(2);
  });

  it("refuses a request left open when the next one asks, and what still waits when the screen goes away", async () => {
    const { view, ask } = approvals();
    const first = ask(bash);
    const second = ask(longWrite);
    await settled();
    expect(first.value).toBe(false);
    expect(view.result.current.pending?.request).toBe(longWrite);
    view.unmount();
    await settled();
    expect(second.value).toBe(false);
  });

  it.each<[string, ConfirmRequest, "same" | "other", boolean, boolean | undefined]>([
    ["allows a short command", bash, "same", true, true],
    ["refuses a short command", bash, "same", false, false],
    ["refuses a change it could not show whole", longWrite, "same", false, false],
    ["does not allow a change it could not show whole", longWrite, "same", true, undefined],
    ["ignores an answer to another approval", bash, "other", false, undefined],
  ])("another device's answer %s", async (_name, request, which, answer, expected) => {
    const { view, ask } = approvals();
    const result = ask(request);
    const id = which === "same" ? view.result.current.pending?.id : "ap_outra";
    act(() => view.result.current.decide(id, answer));
    await settled();
    expect(result.value).toBe(expected);
    expect(view.result.current.pending === null).toBe(expected !== undefined);
  });
});
