import { afterEach, describe, expect, it } from "vitest";
import { channel, invoke, isInsideShell, listen, outsideShellText } from "./bridge";
import { installFakeBridge, type FakeBridge } from "./testing/fakeBridge";

let fake: FakeBridge | undefined;
afterEach(() => fake?.uninstall());

describe("bridge outside the shell", () => {
  it.each([
    ["invoke", () => invoke("token_get")],
    ["listen", () => listen("deep-link://new-url", () => undefined)],
    ["channel", () => channel(() => undefined)],
  ])("%s rejects asynchronously with a plain string", async (_name, call) => {
    expect(isInsideShell()).toBe(false);
    let result: Promise<unknown> | undefined;
    expect(() => {
      result = call();
    }).not.toThrow();
    await expect(result).rejects.toBe(outsideShellText);
  });

  it("treats an object without an invoke function as no shell", async () => {
    (window as unknown as { __VADIVARI_NATIVE__: unknown }).__VADIVARI_NATIVE__ = { invoke: "no" };
    expect(isInsideShell()).toBe(false);
    await expect(invoke("sync_window_chrome")).rejects.toBe(outsideShellText);
    delete (window as unknown as { __VADIVARI_NATIVE__?: unknown }).__VADIVARI_NATIVE__;
  });
});

describe("bridge inside the shell", () => {
  it("passes the command and an empty argument object, and the shell's answer back", async () => {
    fake = installFakeBridge({ token_get: () => "abc", token_set: () => Promise.reject("Sessão inválida.") });
    expect(isInsideShell()).toBe(true);
    await expect(invoke("token_get")).resolves.toBe("abc");
    await expect(invoke("token_set", { token: "x" })).rejects.toBe("Sessão inválida.");
    expect(fake.calls).toEqual([
      { cmd: "token_get", args: {} },
      { cmd: "token_set", args: { token: "x" } },
    ]);
  });

  it("delivers events until unlistened", async () => {
    fake = installFakeBridge();
    const seen: unknown[] = [];
    const unlisten = await listen("deep-link://new-url", (payload) => seen.push(payload));
    fake.emit("deep-link://new-url", ["kelvadore://auth?code=1"]);
    unlisten();
    fake.emit("deep-link://new-url", ["kelvadore://auth?code=2"]);
    expect(seen).toEqual([["kelvadore://auth?code=1"]]);
  });
});
