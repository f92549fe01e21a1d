// A task browser in memory for the run's tests: every call is recorded, pages come from `pages`.
import type { BrowserAction } from "../browserApproval";
import type { TaskBrowserBridge } from "../workBridge";
import { rawPage } from "./pageFixture";

export type WorkCall =
  | { op: "start"; url: string; sites: string[] }
  | { op: "observe" | "back" | "stop"; id: string | null }
  | { op: "scroll"; id: string; direction: string }
  | { op: "prepare"; id: string; action: BrowserAction }
  | { op: "execute"; id: string; ticket: string; approve: boolean };

export type FakeWorkBridge = TaskBrowserBridge & {
  calls: WorkCall[];
  /** Answers of the next reads, in order; the last one repeats. */
  pages: unknown[];
  /** Makes a command fail with this text, once. */
  failNext: Partial<Record<WorkCall["op"], string>>;
  ops: () => string[];
};

export function fakeWorkBridge(pages: unknown[] = [rawPage()]): FakeWorkBridge {
  let ticket = 100;
  const fake: FakeWorkBridge = {
    calls: [],
    pages,
    failNext: {},
    ops: () => fake.calls.map((call) => call.op),
    start: (url, sites) => answer({ op: "start", url, sites }, "work-1"),
    observe: (id) => read({ op: "observe", id }),
    scroll: (id, direction) => read({ op: "scroll", id, direction }),
    back: (id) => read({ op: "back", id }),
    prepare: (id, action) => answer({ op: "prepare", id, action }, { ticket: String(++ticket) }),
    execute: (id, t, approve) => answer({ op: "execute", id, ticket: t, approve }, { ok: true }),
    stop: async (id) => {
      await answer({ op: "stop", id }, null);
    },
  };
  function answer<T>(call: WorkCall, value: T): Promise<T> {
    fake.calls.push(call);
    const failure = fake.failNext[call.op];
    if (failure !== undefined) {
      delete fake.failNext[call.op];
      return Promise.reject(new Error(failure));
    }
    return Promise.resolve(value);
  }
  function read(call: WorkCall): Promise<unknown> {
    const page = fake.pages.length > 1 ? fake.pages.shift() : fake.pages[0];
    return answer(call, page);
  }
  return fake;
}
