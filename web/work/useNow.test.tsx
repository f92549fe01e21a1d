import { act, render } from "@testing-library/react";
import { Profiler, useLayoutEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TransportContext, type ApiClient } from "../foundation";
import { installVisibility, removeVisibility } from "./testing/pageVisibility";
import { useNow } from "./useNow";
import type { TaskViewApi } from "./view/taskViewApi";
import { WorkTaskView } from "./view/WorkTaskView";

const START = Date.parse("2026-12-16T10:00:00.000Z");
const advance = (ms: number) => act(async () => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: false });
  vi.setSystemTime(START);
});
afterEach(() => {
  vi.useRealTimers();
});

/** Every time a committed frame showed, in seconds since the start. */
function Clock({ active, frames }: { active: boolean; frames: number[] }) {
  const now = useNow(active);
  useLayoutEffect(() => {
    frames.push((now - START) / 1000);
  });
  return null;
}

describe("useNow", () => {
  it("shows the time of the moment it starts on its first frame, then ticks each second", async () => {
    const frames: number[] = [];
    const { rerender } = render(<Clock active={false} frames={frames} />);
    await advance(11_000);
    expect(frames).toEqual([0]);
    rerender(<Clock active={true} frames={frames} />);
    expect(frames).toEqual([0, 11]);
    await advance(1_000);
    await advance(1_000);
    expect(frames).toEqual([0, 11, 12, 13]);
  });

  it("holds the last time while stopped and starts again from the time then", async () => {
    const frames: number[] = [];
    const { rerender } = render(<Clock active={true} frames={frames} />);
    await advance(1_000);
    rerender(<Clock active={false} frames={frames} />);
    await advance(5_000);
    expect(frames).toEqual([0, 1, 1]);
    rerender(<Clock active={true} frames={frames} />);
    expect(frames).toEqual([0, 1, 1, 6]);
  });
});

describe("the task view's approval countdown", () => {
  beforeEach(() => installVisibility("visible"));
  afterEach(() => removeVisibility());

  it("reads the time left at the moment the approval arrives on the card's first frame", async () => {
    let task: Record<string, unknown> = {
      id: "t1",
      goal: "Preencher o formulário",
      status: "running",
      sessionId: null,
    };
    const work = {
      read: vi.fn(async () => task),
      decide: vi.fn(async () => undefined),
      session: vi.fn(async () => ({ sessao: {}, eventos: [] })),
      events: vi.fn(() => ({ [Symbol.asyncIterator]: () => ({ next: () => new Promise<never>(() => undefined) }) })),
      message: vi.fn(async () => ({})),
      continue: vi.fn(async () => ({})),
    };
    const api: TaskViewApi = { work };
    const deadlines: string[] = [];
    const onCommit = () => {
      const sub = document.querySelector(".vn-work-confirm-sub");
      if (sub?.textContent) deadlines.push(sub.textContent);
    };
    render(
      <TransportContext.Provider value={api as unknown as ApiClient}>
        <Profiler id="view" onRender={onCommit}>
          <WorkTaskView id="t1" fallback="A tarefa começou." />
        </Profiler>
      </TransportContext.Provider>,
    );
    await advance(10_000);
    // The next read finds the approval, due 290 s after that read.
    work.read.mockImplementation(async () => {
      task = {
        ...task,
        status: "approval",
        pending: {
          id: "p1",
          action: "click",
          label: "Enviar",
          expiresAt: new Date(Date.now() + 290_000).toISOString(),
        },
      };
      return task;
    });
    await advance(5_000);
    expect(deadlines[0]).toBe("Expira em 4:50; sem resposta, a tarefa pára sem agir.");
    await advance(1_000);
    expect(deadlines.at(-1)).toBe("Expira em 4:49; sem resposta, a tarefa pára sem agir.");
  });
});
