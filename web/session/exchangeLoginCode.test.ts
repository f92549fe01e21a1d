import { describe, expect, it } from "vitest";
import { recordingFetch } from "../foundation/testing";
import { confirmAccount } from "./confirmAccount";
import { exchangeLoginCode } from "./exchangeLoginCode";
import type { PendingLogin } from "./pendingLogin";
import { signInTexts } from "./signInTexts";

const base = "http://127.0.0.1:37519";
const pending: PendingLogin = {
  verifier: "V".repeat(43),
  state: "S".repeat(43),
  challenge: "C".repeat(43),
  createdAt: 1,
};
const code = "c".repeat(64);
const token = "Tk_-".padEnd(43, "t");

describe("exchangeLoginCode", () => {
  it("posts the code, the verifier and the state as JSON in that order, without a bearer or client header", async () => {
    const recorder = recordingFetch(() => Response.json({ token }));
    const signal = new AbortController().signal;
    await expect(exchangeLoginCode(base, code, pending, signal, recorder.fetch)).resolves.toBe(token);
    const [request] = recorder.requests;
    expect(request?.url).toBe(`${base}/api/auth/mobile-exchange`);
    expect(request?.method).toBe("POST");
    expect(request?.body).toBe(`{"code":"${code}","verifier":"${pending.verifier}","state":"${pending.state}"}`);
    expect([...(request?.headers.keys() ?? [])]).toEqual(["content-type"]);
    expect(request?.headers.get("content-type")).toBe("application/json");
    expect(request?.signal).toBe(signal);
  });

  it.each<[string, () => Response, string]>([
    ["400", () => Response.json({ error: "Código inválido." }, { status: 400 }), signInTexts.authorizationUsed],
    ["401", () => Response.json({ error: "Sessão expirada." }, { status: 401 }), signInTexts.authorizationUsed],
    ["429", () => new Response("", { status: 429 }), signInTexts.tooManyAttempts],
    ["500", () => new Response("<h1>Erro</h1>", { status: 500 }), signInTexts.authorizationUsed],
    ["a token of 42 characters", () => Response.json({ token: token.slice(1) }), signInTexts.exchangeIncomplete],
    ["a token of 44 characters", () => Response.json({ token: `${token}t` }), signInTexts.exchangeIncomplete],
    ["a token with a dot", () => Response.json({ token: `${token.slice(1)}.` }), signInTexts.exchangeIncomplete],
    ["a token that is a number", () => Response.json({ token: 42 }), signInTexts.exchangeIncomplete],
    ["no token", () => Response.json({}), signInTexts.exchangeIncomplete],
    ["JSON null", () => Response.json(null), signInTexts.exchangeIncomplete],
    ["a body that is not JSON", () => new Response("ok", { status: 200 }), signInTexts.exchangeIncomplete],
  ])("answered %s throws its sign-in text", async (_name, answer, text) => {
    const failure = await exchangeLoginCode(
      base,
      code,
      pending,
      new AbortController().signal,
      recordingFetch(answer).fetch,
    ).catch((error: unknown) => error);
    expect(failure).toEqual(new Error(text));
  });

  it("lets a network failure through as it is, for the screen to word", async () => {
    const broken = recordingFetch(() => {
      throw new TypeError("Load failed");
    });
    await expect(
      exchangeLoginCode(base, code, pending, new AbortController().signal, broken.fetch),
    ).rejects.toBeInstanceOf(TypeError);
  });

  it("rejects with the time-out, not the server's fault, when the body read is cut off", async () => {
    const controller = new AbortController();
    const reason = new DOMException("O pedido demorou demasiado.", "TimeoutError");
    // The time-out fires while the body streams in: reading it fails as an aborted read does.
    const cutOff = (async () => ({
      ok: true,
      status: 200,
      json: () => {
        controller.abort(reason);
        return Promise.reject(reason);
      },
    })) as unknown as typeof fetch;
    await expect(exchangeLoginCode(base, code, pending, controller.signal, cutOff)).rejects.toBe(reason);
  });
});

describe("confirmAccount", () => {
  it("asks for the account with the new token as bearer", async () => {
    const recorder = recordingFetch(() => Response.json({ user: {} }));
    await confirmAccount(base, token, new AbortController().signal, recorder.fetch);
    expect(recorder.requests.map((r) => [r.url, r.method, r.headers.get("authorization")])).toEqual([
      [`${base}/api/me`, "GET", `Bearer ${token}`],
    ]);
  });

  it.each([401, 403, 500])("refuses an answer %i", async (status) => {
    const recorder = recordingFetch(() => new Response("{}", { status }));
    await expect(confirmAccount(base, token, new AbortController().signal, recorder.fetch)).rejects.toEqual(
      new Error(signInTexts.accountUnconfirmed),
    );
  });
});
