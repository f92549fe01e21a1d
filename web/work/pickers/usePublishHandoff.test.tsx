import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { usePublishHandoff } from "./usePublishHandoff";
import { resetWorkHandoff, useWorkHandoff, type WorkHandoffState } from "./workHandoffStore";

afterEach(resetWorkHandoff);

const running: WorkHandoffState = {
  conversationId: "c1",
  sessionId: "s1",
  modo: "manual",
  ativa: true,
  pergunta: false,
};

describe("usePublishHandoff", () => {
  it("publishes the view's state and nothing for a task that is not its session's current one", () => {
    const view = renderHook((state: WorkHandoffState | null) => usePublishHandoff(state), {
      initialProps: null as WorkHandoffState | null,
    });
    expect(useWorkHandoff.getState().atual).toBeNull();
    view.rerender(running);
    expect(useWorkHandoff.getState().atual).toEqual(running);
    expect(view.result.current).toBe("manual");
  });

  it("keeps a mode changed from the composer while the task still reports the old one", () => {
    const view = renderHook((state: WorkHandoffState) => usePublishHandoff(state), { initialProps: running });
    act(() => useWorkHandoff.getState().mudarModo("s1", "automatico"));
    expect(view.result.current).toBe("automatico");
    // The task asks a question: its record still says "manual".
    view.rerender({ ...running, pergunta: true });
    expect(useWorkHandoff.getState().atual).toEqual({ ...running, modo: "automatico", pergunta: true });
    // Once the task itself reports a mode, that one counts.
    view.rerender({ ...running, modo: "automatico", pergunta: true });
    view.rerender({ ...running, modo: "manual", pergunta: true });
    expect(useWorkHandoff.getState().atual?.modo).toBe("manual");
  });
});
