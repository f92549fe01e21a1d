import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TASK_NOTICES_KEY, notifyTask, taskNoticeTexts } from "./notifyTask";
import type { TaskNoticeKind } from "./notifyTask";
import { installVisibility, removeVisibility } from "./testing/pageVisibility";

class FakeNotification {
  static permission: NotificationPermission = "granted";
  static shown: FakeNotification[] = [];
  static failing = false;
  onclick: (() => void) | null = null;
  closed = false;
  constructor(
    readonly title: string,
    readonly options: NotificationOptions,
  ) {
    if (FakeNotification.failing) throw new Error("not allowed");
    FakeNotification.shown.push(this);
  }
  close(): void {
    this.closed = true;
  }
}

beforeEach(() => {
  installVisibility("hidden");
  FakeNotification.permission = "granted";
  FakeNotification.shown = [];
  FakeNotification.failing = false;
  vi.stubGlobal("Notification", FakeNotification);
  localStorage.setItem(TASK_NOTICES_KEY, "1");
});

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
  removeVisibility();
});

describe("notifyTask", () => {
  it.each(Object.entries(taskNoticeTexts) as [TaskNoticeKind, string][])("shows %s with its text", (kind, body) => {
    notifyTask(kind, "t1");
    expect(FakeNotification.shown.map((n) => [n.title, n.options])).toEqual([
      ["VornWork", { body, tag: "vornwork-t1" }],
    ]);
  });

  it("focuses the window and closes the notice on a click", () => {
    const focus = vi.spyOn(window, "focus").mockImplementation(() => undefined);
    notifyTask("aprovacao", "t1");
    const [notice] = FakeNotification.shown;
    notice?.onclick?.();
    expect(focus).toHaveBeenCalled();
    expect(notice?.closed).toBe(true);
  });

  it.each<[string, () => void]>([
    ["the page is visible", () => installVisibility("visible")],
    ["the setting is off", () => localStorage.setItem(TASK_NOTICES_KEY, "0")],
    ["the setting is missing", () => localStorage.removeItem(TASK_NOTICES_KEY)],
    ["permission was not granted", () => (FakeNotification.permission = "default")],
    ["there are no notifications", () => vi.stubGlobal("Notification", undefined)],
    [
      "storage fails",
      () =>
        vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
          throw new Error("denied");
        }),
    ],
  ])("shows nothing when %s", (_name, arrange) => {
    arrange();
    expect(() => notifyTask("concluida", "t1")).not.toThrow();
    expect(FakeNotification.shown).toEqual([]);
  });

  it("swallows a failing notification", () => {
    FakeNotification.failing = true;
    expect(() => notifyTask("pergunta", "t1")).not.toThrow();
  });
});
