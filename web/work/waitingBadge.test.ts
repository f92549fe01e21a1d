import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installVisibility, removeVisibility, setVisibility } from "./testing/pageVisibility";
import { WaitingBadge } from "./waitingBadge";

beforeEach(() => {
  installVisibility("hidden");
  document.title = "VadiVari";
});

afterEach(() => removeVisibility());

describe("WaitingBadge", () => {
  it("counts waiting tasks in the title while hidden and restores it when visible", () => {
    const badge = new WaitingBadge(document);
    badge.set("work:a", true);
    expect(document.title).toBe("(1) À espera de ti · VadiVari");
    badge.set("work:b", true);
    expect(document.title).toBe("(2) À espera de ti · VadiVari");
    setVisibility("visible");
    expect(document.title).toBe("VadiVari");
    setVisibility("hidden");
    expect(document.title).toBe("(2) À espera de ti · VadiVari");
    badge.set("work:a", false);
    badge.set("work:b", false);
    expect(document.title).toBe("VadiVari");
  });

  it("counts a task once however often it is marked", () => {
    const badge = new WaitingBadge(document);
    badge.set("work:a", true);
    badge.set("work:a", true);
    expect(document.title).toBe("(1) À espera de ti · VadiVari");
  });

  it("takes a title the page set meanwhile as the new base and leaves it when done", () => {
    const badge = new WaitingBadge(document);
    badge.set("work:a", true);
    document.title = "Conversa nova";
    badge.set("work:b", true);
    expect(document.title).toBe("(2) À espera de ti · Conversa nova");
    document.title = "Outra";
    badge.set("work:a", false);
    badge.set("work:b", false);
    expect(document.title).toBe("Outra");
  });

  it("shows nothing while visible and does nothing without a document", () => {
    setVisibility("visible");
    new WaitingBadge(document).set("work:a", true);
    expect(document.title).toBe("VadiVari");
    expect(() => new WaitingBadge(undefined).set("work:a", true)).not.toThrow();
  });
});
