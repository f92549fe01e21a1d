// The stand-in's desktop sign-in: providers, the browser pages and their redirect to the app, and the exchange
// that only a request holding the PKCE verifier can complete.

import assert from "node:assert/strict";
import { createHash, randomBytes } from "node:crypto";
import { after, before, beforeEach, describe, it } from "node:test";
import { startStandin } from "../server.mjs";
import { appLinkRefresh, signInState } from "./auth.mjs";

let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

function pkce() {
  const verifier = randomBytes(32).toString("base64url");
  return {
    verifier,
    state: randomBytes(32).toString("base64url"),
    challenge: createHash("sha256").update(verifier).digest("base64url"),
  };
}

const desktopQuery = ({ state, challenge }) =>
  new URLSearchParams([
    ["client", "desktop"],
    ["state", state],
    ["challenge", challenge],
  ]).toString();

/** Follows the browser's way from a page to the app's callback; answers the callback URL. */
async function callbackFrom(path, init = {}) {
  const answer = await fetch(standin.url + path, { redirect: "manual", ...init });
  if ([302, 303].includes(answer.status)) return answer.headers.get("location");
  assert.equal(answer.status, 200, "a redirect or the page of the app link");
  const refresh = answer.headers.get("refresh") ?? "";
  assert.ok(refresh.startsWith(appLinkRefresh), `the page sends the browser on: "${refresh}"`);
  return refresh.slice(appLinkRefresh.length);
}

const unescapeHtml = (text) => text.replace(/&#(\d+);/g, (_, c) => String.fromCharCode(Number(c)));

async function codeFor(request, provider = "github") {
  const location = await callbackFrom(`/api/app-auth/${provider}?${desktopQuery(request)}`);
  return new URL(location).searchParams.get("code");
}

function exchange(body) {
  return fetch(`${standin.url}/api/auth/mobile-exchange`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify(body),
  });
}

describe("sign-in providers", () => {
  it("lists the four providers by id, without a token", async () => {
    const answer = await fetch(`${standin.url}/api/auth/providers`);
    assert.equal(answer.status, 200);
    assert.deepEqual(Object.keys(await answer.json()), ["google", "microsoft-entra-id", "apple", "github"]);
  });

  it("offers only what a test leaves in the list, and refuses the page of another", async () => {
    signInState(standin.store).providers = ["google"];
    assert.deepEqual(Object.keys(await (await fetch(`${standin.url}/api/auth/providers`)).json()), ["google"]);
    const refused = await fetch(`${standin.url}/api/app-auth/github?${desktopQuery(pkce())}`, { redirect: "manual" });
    assert.equal(refused.status, 400);
  });

  it("fails through a fault switch", async () => {
    standin.faults.add({ path: "/api/auth/providers", status: 503, times: 1 });
    assert.equal((await fetch(`${standin.url}/api/auth/providers`)).status, 503);
    assert.equal((await fetch(`${standin.url}/api/auth/providers`)).status, 200);
  });
});

describe("pages the browser opens", () => {
  it("a provider page sends the browser to kelvadore://auth with the state and a one-time code", async () => {
    const request = pkce();
    const callback = new URL(await callbackFrom(`/api/app-auth/google?${desktopQuery(request)}`));
    assert.equal(`${callback.protocol}//${callback.host}${callback.pathname}`, "kelvadore://auth");
    assert.deepEqual([...callback.searchParams.keys()], ["state", "code"]);
    assert.equal(callback.searchParams.get("state"), request.state);
    assert.match(callback.searchParams.get("code"), /^[A-Za-z0-9_-]{50,4000}$/);
  });

  it("the page that sends the browser on also shows the link, to open or to paste into the app", async () => {
    for (const from of [
      { path: `/api/app-auth/apple?${desktopQuery(pkce())}` },
      {
        path: "/mobile-auth",
        init: {
          method: "POST",
          headers: { "content-type": "application/x-www-form-urlencoded" },
          body: `${desktopQuery(pkce())}&email=ana%40exemplo.pt`,
        },
      },
    ]) {
      const answer = await fetch(standin.url + from.path, { redirect: "manual", ...from.init });
      assert.equal(answer.status, 200);
      assert.match(answer.headers.get("content-type"), /^text\/html/);
      const link = answer.headers.get("refresh").slice(appLinkRefresh.length);
      assert.match(link, /^kelvadore:\/\/auth\?state=[A-Za-z0-9_-]{43}&code=[A-Za-z0-9_-]{64}$/);
      const html = await answer.text();
      const anchor = /<a id="app-link" href="([^"]*)">/.exec(html);
      const field = /<textarea id="app-link-text" readonly[^>]*>([^<]*)<\/textarea>/.exec(html);
      assert.equal(unescapeHtml(anchor?.[1] ?? ""), link, from.path);
      assert.equal(unescapeHtml(field?.[1] ?? ""), link, from.path);
      assert.match(html, /cola-a na app, em «A app não abriu\?»/);
    }
  });

  it("the e-mail page is a form whose post signs the seeded user in", async () => {
    const request = pkce();
    const page = await fetch(`${standin.url}/mobile-auth?${desktopQuery(request)}`);
    assert.equal(page.status, 200);
    const html = await page.text();
    assert.match(html, /<form method="post" action="\/mobile-auth">/);
    assert.ok(html.includes(`value="${request.state}"`));
    const form = `${desktopQuery(request)}&email=ana%40exemplo.pt`;
    const location = await callbackFrom("/mobile-auth", {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: form,
    });
    assert.equal(new URL(location).searchParams.get("state"), request.state);
  });

  it("the passkey and registration pages go on to the e-mail page of their `from`", async () => {
    const from = `/mobile-auth?${desktopQuery(pkce())}`;
    const pages = [
      `/login?${new URLSearchParams({ from, reauth: "1", method: "passkey" })}`,
      `/register?${new URLSearchParams({ from })}`,
    ];
    for (const path of pages) {
      assert.equal(await callbackFrom(path), from);
    }
  });

  for (const [name, path] of [
    ["a passkey page sent to another site", `/login?from=${encodeURIComponent("//evil.example/x")}`],
    [
      "a registration page sent to an absolute address",
      `/register?from=${encodeURIComponent("https://evil.example/")}`,
    ],
    [
      "a provider page for another client",
      `/api/app-auth/google?client=web&state=${"s".repeat(43)}&challenge=${"c".repeat(43)}`,
    ],
    ["a provider page without a challenge", `/api/app-auth/google?client=desktop&state=${"s".repeat(43)}`],
    ["an e-mail page with a short state", `/mobile-auth?client=desktop&state=abc&challenge=${"c".repeat(43)}`],
  ]) {
    it(`refuses ${name}`, async () => {
      const answer = await fetch(standin.url + path, { redirect: "manual" });
      assert.equal(answer.status, 400);
      assert.equal(answer.headers.get("location"), null);
    });
  }

  it("an e-mail page's form with an unknown address does not sign in", async () => {
    const answer = await fetch(`${standin.url}/mobile-auth`, {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: `${desktopQuery(pkce())}&email=outra%40exemplo.pt`,
      redirect: "manual",
    });
    assert.equal(answer.status, 400);
  });
});

describe("the code exchange", () => {
  it("gives a session token that opens the account and signs out with the device", async () => {
    const request = pkce();
    const code = await codeFor(request);
    const answer = await exchange({ code, verifier: request.verifier, state: request.state });
    assert.equal(answer.status, 200);
    const { token } = await answer.json();
    assert.match(token, /^[A-Za-z0-9_-]{43}$/);
    const auth = { authorization: `Bearer ${token}` };
    const me = await fetch(`${standin.url}/api/me`, { headers: auth });
    assert.equal(me.status, 200);
    assert.equal((await me.json()).user.email, "ana@exemplo.pt");
    assert.equal(
      (await fetch(`${standin.url}/api/auth/device/current`, { method: "DELETE", headers: auth })).status,
      204,
    );
    assert.equal((await fetch(`${standin.url}/api/me`, { headers: auth })).status, 401);
  });

  for (const [name, change] of [
    ["another request's verifier", () => ({ verifier: pkce().verifier })],
    ["the challenge sent as the verifier", (r) => ({ verifier: r.challenge })],
    ["a verifier with a character outside the rule", (r) => ({ verifier: `${r.verifier.slice(1)}=` })],
    ["another state", () => ({ state: pkce().state })],
    ["an unknown code", () => ({ code: randomBytes(48).toString("base64url") })],
    ["a verifier that is not text", () => ({ verifier: 42 })],
  ]) {
    it(`refuses ${name} with 400 and gives no token`, async () => {
      const request = pkce();
      const code = await codeFor(request);
      const answer = await exchange({ code, verifier: request.verifier, state: request.state, ...change(request) });
      assert.equal(answer.status, 400);
      assert.equal((await answer.json()).token, undefined);
      assert.equal(standin.store.tokens.size, 1, "only the seeded token");
    });
  }

  it("takes a code once, and a failed attempt uses it up", async () => {
    const request = pkce();
    const code = await codeFor(request);
    assert.equal((await exchange({ code, verifier: pkce().verifier, state: request.state })).status, 400);
    assert.equal((await exchange({ code, verifier: request.verifier, state: request.state })).status, 400);
    const again = await codeFor(request);
    assert.equal((await exchange({ code: again, verifier: request.verifier, state: request.state })).status, 200);
    assert.equal((await exchange({ code: again, verifier: request.verifier, state: request.state })).status, 400);
  });

  it("answers 429 through a fault switch without using the code", async () => {
    const request = pkce();
    const code = await codeFor(request);
    standin.faults.add({ method: "POST", path: "/api/auth/mobile-exchange", status: 429, times: 1 });
    assert.equal((await exchange({ code, verifier: request.verifier, state: request.state })).status, 429);
    assert.equal((await exchange({ code, verifier: request.verifier, state: request.state })).status, 200);
  });

  it("refuses a code older than five minutes", async () => {
    const request = pkce();
    const code = await codeFor(request);
    signInState(standin.store).codes.get(code).issuedAt -= 5 * 60 * 1000 + 1;
    assert.equal((await exchange({ code, verifier: request.verifier, state: request.state })).status, 400);
  });

  it("answers the app origin's preflight for the JSON post", async () => {
    const preflight = await fetch(`${standin.url}/api/auth/mobile-exchange`, {
      method: "OPTIONS",
      headers: {
        origin: "vadivari://localhost",
        "access-control-request-method": "POST",
        "access-control-request-headers": "content-type",
      },
    });
    assert.equal(preflight.status, 204);
    assert.equal(preflight.headers.get("access-control-allow-origin"), "vadivari://localhost");
  });
});
