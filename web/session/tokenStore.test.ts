import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, recordingFetch, type FakeBridge } from "../foundation/testing";
import { clearToken, loadToken, saveToken, saveTokenFailedText, signOutDevice } from "./tokenStore";

const token = "Qm9sYS1kZS1iZXJsaW0tZXN0YS1lLWEtc2Vzc2FvLTE";
let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  vi.useRealTimers();
});

describe("loadToken", () => {
  it.each<[string, () => unknown, string | null]>([
    ["a stored token", () => token, token],
    ["no token", () => null, null],
    ["no value at all", () => undefined, null],
    ["something that is not text", () => 42, null],
    [
      "a failing store",
      () => {
        throw "unknown path";
      },
      null,
    ],
  ])("answers %s", async (_name, answer, expected) => {
    bridge = installFakeBridge({ token_get: answer });
    await expect(loadToken()).resolves.toBe(expected);
    expect(bridge.calls).toEqual([{ cmd: "token_get", args: {} }]);
  });

  it("answers null outside the shell", async () => {
    await expect(loadToken()).resolves.toBeNull();
  });
});

describe("saveToken", () => {
  it("sends the token and resolves when it is stored", async () => {
    bridge = installFakeBridge({ token_set: () => null });
    await expect(saveToken(token)).resolves.toBeUndefined();
    expect(bridge.calls).toEqual([{ cmd: "token_set", args: { token } }]);
  });

  it.each<[string, unknown, string]>([
    ["the shell's sentence", "Sessão inválida.", "Sessão inválida."],
    ["an empty text", "", saveTokenFailedText],
    ["no text at all", undefined, saveTokenFailedText],
    ["an object", { code: 1 }, saveTokenFailedText],
  ])("rejects with an Error carrying %s", async (_name, reason, message) => {
    bridge = installFakeBridge({
      token_set: () => {
        throw reason;
      },
    });
    const failure = await saveToken(token).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe(message);
  });
});

describe("clearToken", () => {
  it("asks the shell to forget the token and ignores a failure", async () => {
    bridge = installFakeBridge({
      token_clear: () => {
        throw "Is a directory (os error 21)";
      },
    });
    await expect(clearToken()).resolves.toBeUndefined();
    expect(bridge.calls).toEqual([{ cmd: "token_clear", args: {} }]);
  });

  it("resolves outside the shell", async () => {
    await expect(clearToken()).resolves.toBeUndefined();
  });
});

describe("signOutDevice", () => {
  it("sends DELETE with the bearer token to the device sign-out", async () => {
    const recorder = recordingFetch(() => new Response(null, { status: 204 }));
    await signOutDevice("http://127.0.0.1:37519", token, recorder.fetch);
    expect(recorder.requests).toHaveLength(1);
    const [request] = recorder.requests;
    expect(request?.url).toBe("http://127.0.0.1:37519/api/auth/device/current");
    expect(request?.method).toBe("DELETE");
    expect(request?.headers.get("authorization")).toBe(`Bearer ${token}`);
    expect(request?.signal).toBeInstanceOf(AbortSignal);
  });

  it.each<[string, () => Response | Promise<Response>]>([
    ["an error status", () => new Response("{}", { status: 500 })],
    ["an expired session", () => new Response("{}", { status: 401 })],
    [
      "a lost connection",
      () => {
        throw new TypeError("Load failed");
      },
    ],
  ])("resolves after %s", async (_name, answer) => {
    await expect(
      signOutDevice("https://chat.kelvadore.ai", token, recordingFetch(answer).fetch),
    ).resolves.toBeUndefined();
  });

  it("gives up after 5 seconds and still resolves", async () => {
    vi.useFakeTimers();
    let signal: AbortSignal | undefined;
    const hanging = ((_input: RequestInfo | URL, init?: RequestInit) =>
      new Promise<Response>((_resolve, reject) => {
        signal = init?.signal ?? undefined;
        signal?.addEventListener("abort", () => reject(signal?.reason));
      })) as typeof fetch;
    const done = signOutDevice("https://chat.kelvadore.ai", token, hanging);
    await vi.advanceTimersByTimeAsync(4_999);
    expect(signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(signal?.aborted).toBe(true);
    expect((signal?.reason as DOMException).name).toBe("TimeoutError");
    await expect(done).resolves.toBeUndefined();
  });

  it("uses the page's own fetch by default", async () => {
    const recorder = recordingFetch(() => new Response(null, { status: 204 }));
    vi.stubGlobal("fetch", recorder.fetch);
    try {
      await signOutDevice("https://chat.kelvadore.ai", token);
    } finally {
      vi.unstubAllGlobals();
    }
    expect(recorder.requests.map((r) => r.url)).toEqual(["https://chat.kelvadore.ai/api/auth/device/current"]);
  });
});
