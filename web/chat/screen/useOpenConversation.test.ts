import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useChatStore } from "../store/useChatStore";
import { flashMs, useOpenConversation } from "./useOpenConversation";

describe("useOpenConversation, a #msg- route", () => {
  beforeEach(() => {
    useChatStore.getState().reset();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
  });
  afterEach(() => {
    vi.useRealTimers();
    document.body.replaceChildren();
  });

  it("scrolls to the message and flashes it once it is mounted, even frames after the thread was set", () => {
    const resume = vi.fn(() => Promise.resolve());
    renderHook(() => useOpenConversation({ id: "c1" }, [], resume, "/chat/c1#msg-m5"));
    vi.advanceTimersByTime(100);
    // The step of a long thread that mounts the message comes a few frames later.
    const target = document.createElement("div");
    target.id = "msg-m5";
    target.scrollIntoView = vi.fn();
    document.body.append(target);
    vi.advanceTimersByTime(20);
    expect(target.scrollIntoView).toHaveBeenCalledWith({ block: "center" });
    expect(target.classList.contains("vn-flash")).toBe(true);
    vi.advanceTimersByTime(flashMs);
    expect(target.classList.contains("vn-flash")).toBe(false);
  });
});
