import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AgentMessage } from "../agentTypes";
import { loadCodeSession, type CodeItem } from "../codeSessions";
import { useSessionSaving, type SavedParts } from "./useSessionSaving";

const key = "ana@x.pt/s1";
const said = (text: string): CodeItem => ({ kind: "user", text });

function parts(items: CodeItem[], dirty: boolean): SavedParts {
  return { itemsRef: { current: items }, messagesRef: { current: [] as AgentMessage[] }, dirtyRef: { current: dirty } };
}

const saved = () => loadCodeSession(key)?.items.map((item) => (item.kind === "user" ? item.text : item.kind));

afterEach(() => {
  localStorage.clear();
  vi.useRealTimers();
});

describe("useSessionSaving", () => {
  it("writes a change within half a second, and what did not change only when the page hides and on leaving", () => {
    vi.useFakeTimers();
    const kept = parts([said("um")], false);
    const view = renderHook(() => useSessionSaving(key, kept));
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    expect(saved()).toBeUndefined();

    kept.dirtyRef.current = true;
    act(() => {
      vi.advanceTimersByTime(500);
    });
    expect(saved()).toEqual(["um"]);
    expect(kept.dirtyRef.current).toBe(false);

    // Changed without the mark: the timer leaves it, the page hiding writes it.
    kept.itemsRef.current = [said("um"), said("dois")];
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    expect(saved()).toEqual(["um"]);
    window.dispatchEvent(new Event("pagehide"));
    expect(saved()).toEqual(["um", "dois"]);

    kept.itemsRef.current = [said("um"), said("dois"), said("três")];
    view.unmount();
    expect(saved()).toEqual(["um", "dois", "três"]);
    // Gone: neither the timer nor the page hiding writes any more.
    kept.itemsRef.current = [said("outro")];
    kept.dirtyRef.current = true;
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    window.dispatchEvent(new Event("pagehide"));
    expect(saved()).toEqual(["um", "dois", "três"]);
  });

  it.each<[string, string | null, CodeItem[]]>([
    ["a screen without a session", null, [said("um")]],
    ["a transcript without items", key, []],
  ])("writes nothing for %s", (_name, sessionKey, items) => {
    vi.useFakeTimers();
    const view = renderHook(() => useSessionSaving(sessionKey, parts(items, true)));
    act(() => {
      vi.advanceTimersByTime(1_000);
    });
    window.dispatchEvent(new Event("pagehide"));
    view.unmount();
    expect(localStorage.length).toBe(0);
  });
});
