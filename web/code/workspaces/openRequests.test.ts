import { afterEach, describe, expect, it, vi } from "vitest";
import { OpenRequests } from "./openRequests";

afterEach(() => {
  vi.useRealTimers();
});

describe("OpenRequests", () => {
  it("answers a waiting request once, and a second report changes nothing", async () => {
    const requests = new OpenRequests("demorou");
    const first = requests.wait("c1");
    const again = requests.wait("c1");
    requests.answer("c1", "m1");
    requests.answer("c1", "m2");
    await expect(first).resolves.toBe("m1");
    await expect(again).resolves.toBe("m1");
  });

  it("fails a request never answered after 25 s, and not a moment before", async () => {
    vi.useFakeTimers();
    const requests = new OpenRequests("demorou");
    const waiting = requests.wait("c1");
    const outcome = vi.fn();
    waiting.then(outcome, outcome);
    await vi.advanceTimersByTimeAsync(24_999);
    expect(outcome).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await expect(waiting).rejects.toThrow("demorou");
    // A late report finds nothing waiting; a new request waits afresh.
    requests.answer("c1", "m1");
    const next = requests.wait("c1");
    requests.answer("c1", "m2");
    await expect(next).resolves.toBe("m2");
  });

  it("fails every waiting request when the page closes, and their timers are gone", async () => {
    vi.useFakeTimers();
    const requests = new OpenRequests("demorou");
    const one = requests.wait("c1");
    const two = requests.wait("c2");
    requests.rejectAll("fechada");
    await expect(one).rejects.toThrow("fechada");
    await expect(two).rejects.toThrow("fechada");
    expect(vi.getTimerCount()).toBe(0);
  });
});
