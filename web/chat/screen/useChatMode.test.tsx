import { act, render, renderHook } from "@testing-library/react";
import { useLayoutEffect } from "react";
import { describe, expect, it } from "vitest";
import type { ChatMode } from "./chatChoices";
import { useChatMode } from "./useChatMode";

describe("useChatMode", () => {
  it("keeps a choice made before the screen's effects have run", () => {
    // A click handled between the first commit and the passive effects, as a layout effect is.
    const seen: ChatMode[] = [];
    function Screen() {
      const [mode, setMode] = useChatMode(undefined);
      seen.push(mode);
      useLayoutEffect(() => setMode("work"), [setMode]);
      return null;
    }
    render(<Screen />);
    expect(seen.at(-1)).toBe("work");
  });

  it.each<[string, ChatMode | undefined, ChatMode | undefined, ChatMode]>([
    ["the same route keeps the choice", "chat", "chat", "work"],
    ["no route mode is chat, and keeps the choice", undefined, undefined, "work"],
    ["a new route's mode replaces the choice", "chat", "help", "help"],
    ["back to a chat route replaces it too", "work", "chat", "chat"],
  ])("%s", (_name, first, next, expected) => {
    const { result, rerender } = renderHook(({ route }) => useChatMode(route), {
      initialProps: { route: first },
    });
    expect(result.current[0]).toBe(first ?? "chat");
    act(() => result.current[1]("work"));
    expect(result.current[0]).toBe("work");
    rerender({ route: next });
    expect(result.current[0]).toBe(expected);
  });
});
