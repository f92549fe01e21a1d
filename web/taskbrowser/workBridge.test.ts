import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../foundation/testing";
import { invokeWork, workActionBridge, workCommandBridge } from "./workBridge";

let bridge: FakeBridge | undefined;
afterEach(() => bridge?.uninstall());

describe("the task-browser commands", () => {
  it("sends each operation's arguments", async () => {
    bridge = installFakeBridge({
      work_start: () => "work-7",
      work_observe: () => ({ fingerprint: "f" }),
      work_navigate: () => ({ fingerprint: "g" }),
      work_prepare: () => ({ action: "click", ticket: 42, site: "https://a.example" }),
      work_decide: () => ({ ok: true }),
      work_stop: () => null,
    });
    expect(await workCommandBridge.start("https://a.example", ["https://b.example"])).toBe("work-7");
    await workCommandBridge.observe("work-7");
    await workCommandBridge.scroll("work-7", "up");
    await workCommandBridge.scroll("work-7", "down");
    await workCommandBridge.back("work-7");
    expect(
      await workActionBridge.prepare("work-7", { action: "fill", target: 3, value: "Ana", reason: "fica aqui" }),
    ).toEqual({
      ticket: "42",
    });
    await workActionBridge.execute("work-7", "42", false);
    await workCommandBridge.stop(null);
    expect(bridge.calls).toEqual([
      { cmd: "work_start", args: { url: "https://a.example", sites: ["https://b.example"] } },
      { cmd: "work_observe", args: { id: "work-7" } },
      { cmd: "work_navigate", args: { id: "work-7", kind: "scroll-up" } },
      { cmd: "work_navigate", args: { id: "work-7", kind: "scroll-down" } },
      { cmd: "work_navigate", args: { id: "work-7", kind: "back" } },
      // The model's reason stays on this side.
      { cmd: "work_prepare", args: { id: "work-7", action: "fill", target: 3, value: "Ana" } },
      { cmd: "work_decide", args: { id: "work-7", ticket: 42, approve: false } },
      { cmd: "work_stop", args: { id: null } },
    ]);
  });

  it.each([
    ["a plain text", "Sessão VornWork inexistente.", "Sessão VornWork inexistente."],
    ["an error", new Error("Falhou."), "Falhou."],
    ["anything else", { code: 3 }, "O browser não respondeu."],
  ])("turns a rejection with %s into an error", async (_name, rejection, message) => {
    bridge = installFakeBridge({
      work_observe: () => {
        throw rejection;
      },
    });
    await expect(invokeWork("work_observe", { id: "x" })).rejects.toThrow(message);
  });

  it("refuses a prepare answer without a ticket", async () => {
    bridge = installFakeBridge({ work_prepare: () => ({}) });
    await expect(workActionBridge.prepare("w", { action: "click", target: 0, value: "", reason: "" })).rejects.toThrow(
      "Resposta inválida do browser.",
    );
  });
});
