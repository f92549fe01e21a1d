import { describe, expect, it } from "vitest";
import { loginUrl } from "./loginUrl";
import type { PendingLogin } from "./pendingLogin";

const base = "https://chat.kelvadore.ai";
const pending: PendingLogin = {
  verifier: "v".repeat(43),
  state: "st-_AZ09".padEnd(43, "s"),
  challenge: "ch".padEnd(43, "c"),
  createdAt: 1_700_000_000_000,
};
const query = `client=desktop&state=${pending.state}&challenge=${pending.challenge}`;
const fromEncoded = `%2Fmobile-auth%3Fclient%3Ddesktop%26state%3D${pending.state}%26challenge%3D${pending.challenge}`;

describe("loginUrl", () => {
  it.each<[string, string | undefined, string]>([
    ["the e-mail page without a method", undefined, `${base}/mobile-auth?${query}`],
    ["Google", "google", `${base}/api/app-auth/google?${query}`],
    ["Microsoft", "microsoft-entra-id", `${base}/api/app-auth/microsoft-entra-id?${query}`],
    ["Apple", "apple", `${base}/api/app-auth/apple?${query}`],
    ["GitHub", "github", `${base}/api/app-auth/github?${query}`],
    ["the passkey page, `from` first", "passkey", `${base}/login?from=${fromEncoded}&reauth=1&method=passkey`],
    ["the registration page", "register", `${base}/register?from=${fromEncoded}`],
    ["the e-mail page for an unknown method", "facebook", `${base}/mobile-auth?${query}`],
    ["the e-mail page for a provider id in another case", "Google", `${base}/mobile-auth?${query}`],
  ])("builds %s", (_name, method, expected) => {
    expect(loginUrl(base, pending, method)).toBe(expected);
  });

  it("gives the passkey page the e-mail page's own path and query back through `from`", () => {
    const passkey = new URL(loginUrl(base, pending, "passkey"));
    expect(base + (passkey.searchParams.get("from") ?? "")).toBe(loginUrl(base, pending));
  });
});
