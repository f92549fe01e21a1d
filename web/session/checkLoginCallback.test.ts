import { describe, expect, it } from "vitest";
import { checkLoginCallback } from "./checkLoginCallback";
import type { PendingLogin } from "./pendingLogin";
import { signInTexts } from "./signInTexts";

const createdAt = 1_700_000_000_000;
const pending: PendingLogin = {
  verifier: "V".repeat(43),
  state: "S0_-".padEnd(43, "s"),
  challenge: "C".repeat(43),
  createdAt,
};
const code = "c".repeat(64);
const good = `kelvadore://auth?state=${pending.state}&code=${code}`;

describe("checkLoginCallback", () => {
  it.each<[string, string, string]>([
    ["the plain callback", good, code],
    ["the callback with white space around it", `  ${good}\n`, code],
    ["the keys in the other order", `kelvadore://auth?code=${code}&state=${pending.state}`, code],
    ["an upper-case scheme", `KELVADORE://auth?state=${pending.state}&code=${code}`, code],
    ["a 50-character code", `kelvadore://auth?state=${pending.state}&code=${"a".repeat(50)}`, "a".repeat(50)],
    ["a 4,000-character code", `kelvadore://auth?state=${pending.state}&code=${"a".repeat(4000)}`, "a".repeat(4000)],
    [
      "a code that decodes to 50 characters",
      `kelvadore://auth?state=${pending.state}&code=%41${"a".repeat(49)}`,
      `A${"a".repeat(49)}`,
    ],
    ["another query key beside them", `${good}&lang=pt`, code],
  ])("answers the code of %s", (_name, link, expected) => {
    expect(checkLoginCallback(link, pending, createdAt + 1_000)).toBe(expected);
  });

  it.each<[string, string, number?]>([
    ["another state", `kelvadore://auth?state=${"x".repeat(43)}&code=${code}`],
    ["two state keys", `${good}&state=${pending.state}`],
    ["no state", `kelvadore://auth?code=${code}`],
    ["two code keys", `${good}&code=${code}`],
    ["no code", `kelvadore://auth?state=${pending.state}`],
    ["a 49-character code", `kelvadore://auth?state=${pending.state}&code=${"a".repeat(49)}`],
    ["a 4,001-character code", `kelvadore://auth?state=${pending.state}&code=${"a".repeat(4001)}`],
    ["a code that decodes below 50 characters", `kelvadore://auth?state=${pending.state}&code=${"%41".repeat(20)}`],
    ["another scheme", `https://auth?state=${pending.state}&code=${code}`],
    ["another host", `kelvadore://login?state=${pending.state}&code=${code}`],
    ["an upper-case host", `kelvadore://AUTH?state=${pending.state}&code=${code}`],
    ["no host", `kelvadore:auth?state=${pending.state}&code=${code}`],
    ["a trailing slash after auth", `kelvadore://auth/?state=${pending.state}&code=${code}`],
    ["a path", `kelvadore://auth/callback?state=${pending.state}&code=${code}`],
    ["a port", `kelvadore://auth:8080?state=${pending.state}&code=${code}`],
    ["a user name", `kelvadore://ana@auth?state=${pending.state}&code=${code}`],
    ["a user name and password", `kelvadore://ana:segredo@auth?state=${pending.state}&code=${code}`],
    ["a fragment", `${good}#x`],
    ["an empty fragment", `${good}#`],
    ["text that is no URL", "não é uma ligação"],
    ["an empty text", ""],
    ["a request exactly ten minutes old", good, createdAt + 600_000],
    ["a request dated in the future", good, createdAt - 1],
  ])("refuses %s with the one link text", (_name, link, now = createdAt + 1_000) => {
    expect(() => checkLoginCallback(link, pending, now)).toThrow(new Error(signInTexts.linkMismatch));
  });

  it("still accepts a request 599,999 ms old", () => {
    expect(checkLoginCallback(good, pending, createdAt + 599_999)).toBe(code);
  });
});
