import { createHash } from "node:crypto";
import { afterEach, describe, expect, it } from "vitest";
import { createPendingLogin, pendingLoginKey, readPendingLogin, writePendingLogin } from "./pendingLogin";

const now = 1_700_000_000_000;
const valid = { verifier: "V".repeat(43), state: "S".repeat(43), challenge: "C".repeat(43), createdAt: now - 1_000 };

afterEach(() => sessionStorage.clear());

describe("createPendingLogin", () => {
  it("makes two fresh 43-character secrets and the S256 challenge of the verifier, in the stored key order", async () => {
    const first = await createPendingLogin();
    const second = await createPendingLogin();
    expect(Object.keys(first)).toEqual(["verifier", "state", "challenge", "createdAt"]);
    for (const value of [first.verifier, first.state, first.challenge]) expect(value).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(first.challenge).toBe(createHash("sha256").update(first.verifier, "utf8").digest("base64url"));
    expect(new Set([first.verifier, first.state, second.verifier, second.state]).size).toBe(4);
    expect(Math.abs(first.createdAt - Date.now())).toBeLessThan(60_000);
  });

  it("is stored as JSON in that key order", () => {
    writePendingLogin({ createdAt: 5, challenge: "c", state: "s", verifier: "v" });
    expect(sessionStorage.getItem(pendingLoginKey)).toBe('{"verifier":"v","state":"s","challenge":"c","createdAt":5}');
  });
});

describe("readPendingLogin", () => {
  it("answers a well-formed request younger than ten minutes", () => {
    sessionStorage.setItem(pendingLoginKey, JSON.stringify(valid));
    expect(readPendingLogin(now)).toEqual(valid);
  });

  it.each<[string, string]>([
    ["text that is not JSON", "{verifier"],
    ["JSON that is not an object", '"texto"'],
    ["JSON null", "null"],
    ["a short verifier", JSON.stringify({ ...valid, verifier: "V".repeat(42) })],
    ["a long state", JSON.stringify({ ...valid, state: "S".repeat(44) })],
    ["a challenge with a padding sign", JSON.stringify({ ...valid, challenge: `${"C".repeat(42)}=` })],
    ["a missing challenge", JSON.stringify({ ...valid, challenge: undefined })],
    ["a creation time given as text", JSON.stringify({ ...valid, createdAt: String(valid.createdAt) })],
    ["a creation time that is not finite", JSON.stringify({ ...valid, createdAt: null })],
    ["a request exactly ten minutes old", JSON.stringify({ ...valid, createdAt: now - 600_000 })],
    ["a request dated in the future", JSON.stringify({ ...valid, createdAt: now + 1 })],
  ])("answers null for %s and leaves it stored", (_name, stored) => {
    sessionStorage.setItem(pendingLoginKey, stored);
    expect(readPendingLogin(now)).toBeNull();
    expect(sessionStorage.getItem(pendingLoginKey)).toBe(stored);
  });

  it("answers null when nothing is stored", () => {
    expect(readPendingLogin(now)).toBeNull();
  });
});
