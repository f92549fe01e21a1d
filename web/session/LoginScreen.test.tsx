import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { StrictMode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { serverConfig } from "../foundation";
import { installFakeBridge, recordingFetch, type FakeBridge, type RecordedRequest } from "../foundation/testing";
import { deepLinkEvent } from "./deepLinks";
import { LoginScreen } from "./LoginScreen";
import { loginUrl } from "./loginUrl";
import { pendingLoginKey, type PendingLogin } from "./pendingLogin";
import { signInTexts } from "./signInTexts";

const base = serverConfig.serverUrl;
const token = "Nova_sessao-0123456789abcdefghijklmnopqrstu";
const code = "codigo-de-uso-unico_".padEnd(64, "x");

type Answer = (request: RecordedRequest) => Response | Promise<Response>;
type Service = { providers?: Answer; exchange?: Answer; me?: Answer };

const offerAll: Answer = () => Response.json({ github: {}, google: {}, apple: {}, "microsoft-entra-id": {} });

/** An answer that never comes: it fails only when the request is aborted. */
const hang: Answer = (request) =>
  new Promise<Response>((_resolve, reject) => {
    request.signal?.addEventListener("abort", () => reject(request.signal?.reason));
  });

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

let bridge: FakeBridge | undefined;
let consoleLines: string[] = [];

beforeEach(() => {
  consoleLines = [];
  for (const method of ["log", "info", "warn", "error", "debug"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => {
      consoleLines.push(args.map(String).join(" "));
    });
  }
});

afterEach(() => {
  // The one-time code and the request's secrets never reach a log.
  for (const line of consoleLines) {
    expect(line).not.toContain(code);
    expect(line).not.toContain("kelvadore://");
  }
  bridge?.uninstall();
  bridge = undefined;
  sessionStorage.clear();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

type MountOptions = {
  service?: Service;
  onAuthed?: (token: string) => Promise<void>;
  startupLinks?: unknown;
  openBrowser?: () => unknown;
  /** Renders inside React's strict mode, as the boot does (effects run twice on mount). */
  strict?: boolean;
};

function mount({
  service = {},
  onAuthed,
  startupLinks = null,
  openBrowser = () => null,
  strict = false,
}: MountOptions = {}) {
  const opened: string[] = [];
  bridge = installFakeBridge({
    "plugin:opener|open_url": (args) => {
      opened.push(String(args.url));
      return openBrowser();
    },
    "plugin:deep-link|get_current": () => startupLinks,
  });
  const recorder = recordingFetch((request) => {
    const path = new URL(request.url).pathname;
    if (path === "/api/auth/providers") return (service.providers ?? offerAll)(request);
    if (path === "/api/auth/mobile-exchange") return (service.exchange ?? (() => Response.json({ token })))(request);
    if (path === "/api/me")
      return (service.me ?? (() => Response.json({ user: { email: "ana@exemplo.pt" } })))(request);
    return new Response(null, { status: 404 });
  });
  vi.stubGlobal("fetch", recorder.fetch);
  const authed = vi.fn(onAuthed ?? (async () => undefined));
  const screenElement = <LoginScreen onAuthed={authed} />;
  const view = render(strict ? <StrictMode>{screenElement}</StrictMode> : screenElement);
  const emit = (urls: unknown) => {
    act(() => {
      bridge?.emit(deepLinkEvent, urls);
    });
    return Promise.resolve();
  };
  const requestsTo = (path: string) => recorder.requests.filter((request) => new URL(request.url).pathname === path);
  return { opened, authed, emit, requestsTo, view };
}

function storedPending(): PendingLogin {
  const text = sessionStorage.getItem(pendingLoginKey);
  if (text === null) throw new Error("no pending sign-in stored");
  return JSON.parse(text) as PendingLogin;
}

function seedPending(createdAt = Date.now()): PendingLogin {
  const pending = { verifier: "V".repeat(43), state: "Estado_-".padEnd(43, "e"), challenge: "C".repeat(43), createdAt };
  sessionStorage.setItem(pendingLoginKey, JSON.stringify(pending));
  return pending;
}

const callback = (state: string, withCode = code) => `kelvadore://auth?state=${state}&code=${withCode}`;

async function startWithEmail(mounted: ReturnType<typeof mount>) {
  fireEvent.click(await screen.findByRole("button", { name: /Continuar com email/ }));
  await screen.findByText("Continua no browser");
  await waitFor(() => expect(mounted.opened).toHaveLength(1));
  return storedPending();
}

/** Lets the deep-link subscription and pending answers settle. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("choosing how to sign in", () => {
  it("offers the service's providers in the table's order, then passkey, e-mail and registration", async () => {
    mount({ service: { providers: () => Response.json({ github: {}, outro: {}, google: {} }) } });
    await screen.findByRole("button", { name: "Continuar com GitHub" });
    const providerButtons = document.querySelectorAll(".vn-login-providers .vn-login-provider");
    expect([...providerButtons].map((button) => button.textContent)).toEqual([
      "Continuar com Google",
      "Continuar com GitHub",
      "Entrar com passkey",
    ]);
    expect(screen.getByRole("heading").textContent).toBe("Bem-vindo de volta");
    expect(screen.getByRole("button", { name: /Continuar com email/ })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Ainda não tens conta? Criar conta" })).toBeTruthy();
    expect(screen.queryByText("Métodos indisponíveis. Tentar carregar novamente")).toBeNull();
    expect(document.querySelector(".vn-login-server")?.textContent).toBe(` ${new URL(base).hostname}`);
  });

  it.each<[string, Answer]>([
    ["a failed status", () => new Response("{}", { status: 503 })],
    ["a network failure", () => Promise.reject(new TypeError("Load failed"))],
    ["a list instead of an object", () => Response.json(["google"])],
    ["a body that is not JSON", () => new Response("<html>", { status: 200 })],
  ])("after %s offers passkey, e-mail and registration with a retry", async (_name, failure) => {
    let answer = failure;
    const mounted = mount({ service: { providers: (request) => answer(request) } });
    const retry = await screen.findByRole("button", { name: "Métodos indisponíveis. Tentar carregar novamente" });
    expect([...document.querySelectorAll(".vn-login-provider")].map((b) => b.textContent)).toEqual([
      "Entrar com passkey",
    ]);
    answer = offerAll;
    fireEvent.click(retry);
    await screen.findByRole("button", { name: "Continuar com Microsoft" });
    expect(screen.queryByText("Métodos indisponíveis. Tentar carregar novamente")).toBeNull();
    expect(mounted.requestsTo("/api/auth/providers")).toHaveLength(2);
  });

  it.each<[string, string, string | undefined]>([
    ["Continuar com Apple", "apple", "apple"],
    ["Entrar com passkey", "passkey", "passkey"],
    ["Continuar com email", "e-mail", undefined],
    ["Ainda não tens conta? Criar conta", "register", "register"],
  ])("%s opens the %s page of this request in the system browser", async (label, _name, method) => {
    const mounted = mount();
    fireEvent.click(await screen.findByRole("button", { name: label }));
    await waitFor(() => expect(mounted.opened).toHaveLength(1));
    const pending = storedPending();
    expect(mounted.opened).toEqual([loginUrl(base, pending, method)]);
    expect(screen.getByRole("heading").textContent).toBe("Continua no browser");
    expect(screen.getByRole("status").textContent).toBe("À espera da autorização…");
  });

  it("keeps the waiting view when the browser does not open, and words a failed second try differently", async () => {
    let openFails = true;
    const mounted = mount({
      openBrowser: () => {
        if (openFails) throw "xdg-open failed";
        return null;
      },
    });
    fireEvent.click(await screen.findByRole("button", { name: "Continuar com Google" }));
    expect((await screen.findByRole("alert")).textContent).toBe(signInTexts.browserFailedOnStart);
    expect(screen.getByText("Continua no browser")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Abrir novamente/ }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(signInTexts.browserFailedAgain));
    openFails = false;
    fireEvent.click(screen.getByRole("button", { name: /Abrir novamente/ }));
    await waitFor(() => expect(mounted.opened).toHaveLength(3));
    expect(new Set(mounted.opened).size).toBe(1);
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
  });

  it("after a reload, with no address known, opens a new e-mail sign-in", async () => {
    seedPending();
    const mounted = mount();
    fireEvent.click(await screen.findByRole("button", { name: /Abrir novamente/ }));
    await waitFor(() => expect(mounted.opened).toHaveLength(1));
    expect(mounted.opened[0]).toBe(loginUrl(base, storedPending()));
    expect(storedPending().state).not.toBe("Estado_-".padEnd(43, "e"));
  });

  it("cancelling forgets the request and goes back to the choice", async () => {
    const mounted = mount();
    await startWithEmail(mounted);
    fireEvent.click(screen.getByRole("button", { name: "Cancelar e escolher outro método" }));
    expect(screen.getByText("Bem-vindo de volta")).toBeTruthy();
    expect(sessionStorage.getItem(pendingLoginKey)).toBeNull();
  });
});

describe("completing the sign-in", () => {
  it("a deep link of this request exchanges the code, confirms the account and hands over the token", async () => {
    const exchange = deferred<Response>();
    const mounted = mount({ service: { exchange: () => exchange.promise } });
    const pending = await startWithEmail(mounted);
    await mounted.emit([callback(pending.state)]);
    expect(screen.getByRole("status").textContent).toBe("A confirmar a tua conta…");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: /Abrir novamente/ }).disabled).toBe(true);
    exchange.resolve(Response.json({ token }));
    await waitFor(() => expect(mounted.authed).toHaveBeenCalledTimes(1));
    expect(mounted.authed).toHaveBeenCalledWith(token);
    const [post] = mounted.requestsTo("/api/auth/mobile-exchange");
    expect(JSON.parse(post?.body as string)).toEqual({ code, verifier: pending.verifier, state: pending.state });
    expect(mounted.requestsTo("/api/me").map((r) => r.headers.get("authorization"))).toEqual([`Bearer ${token}`]);
    await waitFor(() => expect(sessionStorage.getItem(pendingLoginKey)).toBeNull());
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each<[string, (state: string) => string, Service, string]>([
    ["a link with another state", () => callback("o".repeat(43)), {}, signInTexts.linkMismatch],
    ["a link with two state keys", (s) => `${callback(s)}&state=${s}`, {}, signInTexts.linkMismatch],
    ["a code of 49 characters", (s) => callback(s, "c".repeat(49)), {}, signInTexts.linkMismatch],
    [
      "an exchange answered 400",
      callback,
      { exchange: () => new Response("{}", { status: 400 }) },
      signInTexts.authorizationUsed,
    ],
    [
      "an exchange answered 401",
      callback,
      { exchange: () => new Response("{}", { status: 401 }) },
      signInTexts.authorizationUsed,
    ],
    [
      "an exchange answered 429",
      callback,
      { exchange: () => new Response("{}", { status: 429 }) },
      signInTexts.tooManyAttempts,
    ],
    [
      "an exchange answered 500",
      callback,
      { exchange: () => new Response("{}", { status: 500 }) },
      signInTexts.authorizationUsed,
    ],
    [
      "a malformed token",
      callback,
      { exchange: () => Response.json({ token: "curto" }) },
      signInTexts.exchangeIncomplete,
    ],
    [
      "a network failure",
      callback,
      { exchange: () => Promise.reject(new TypeError("Load failed")) },
      signInTexts.noConnection,
    ],
    [
      "an account check answered 401",
      callback,
      { me: () => new Response("{}", { status: 401 }) },
      signInTexts.accountUnconfirmed,
    ],
  ])("%s shows its text and signs nobody in", async (_name, link, service, text) => {
    const mounted = mount({ service });
    const pending = await startWithEmail(mounted);
    await mounted.emit([link(pending.state)]);
    expect((await screen.findByRole("alert")).textContent).toBe(text);
    expect(mounted.authed).not.toHaveBeenCalled();
    // The request stays, so another link can still be tried.
    expect(storedPending()).toEqual(pending);
    expect(screen.getByRole("status").textContent).toBe("À espera da autorização…");
  });

  it("shows the message of a token that could not be stored, and stays", async () => {
    const mounted = mount({
      onAuthed: () => Promise.reject(new Error("Não foi possível guardar a sessão no porta-chaves do sistema.")),
    });
    const pending = await startWithEmail(mounted);
    await mounted.emit([callback(pending.state)]);
    expect((await screen.findByRole("alert")).textContent).toBe(
      "Não foi possível guardar a sessão no porta-chaves do sistema.",
    );
    expect(screen.getByText("Continua no browser")).toBeTruthy();
  });

  it("a deep link before any sign-in started changes nothing", async () => {
    const mounted = mount();
    await screen.findByRole("button", { name: "Continuar com Google" });
    await settle();
    await mounted.emit([callback("o".repeat(43))]);
    await settle();
    expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(0);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("Bem-vindo de volta")).toBeTruthy();
  });

  it("after a reload, a link the program already holds completes the sign-in, exchanged once", async () => {
    const pending = seedPending();
    const mounted = mount({ startupLinks: [callback(pending.state)], strict: true });
    expect(screen.getByText("Continua no browser")).toBeTruthy();
    await waitFor(() => expect(mounted.authed).toHaveBeenCalledWith(token));
    await settle();
    expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(1);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a link that arrives while an exchange runs is dropped", async () => {
    const exchange = deferred<Response>();
    const mounted = mount({ service: { exchange: () => exchange.promise } });
    const pending = await startWithEmail(mounted);
    await mounted.emit([callback(pending.state), callback(pending.state, "d".repeat(60))]);
    await mounted.emit([callback(pending.state, "e".repeat(60))]);
    exchange.resolve(Response.json({ token }));
    await waitFor(() => expect(mounted.authed).toHaveBeenCalledTimes(1));
    expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(1);
  });

  it("a request replaced by a newer one is not signed in, and its link no longer fits", async () => {
    const mounted = mount({ service: { exchange: hang } });
    const first = await startWithEmail(mounted);
    await mounted.emit([callback(first.state)]);
    await waitFor(() => expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(1));
    const [firstExchange] = mounted.requestsTo("/api/auth/mobile-exchange");
    fireEvent.click(screen.getByRole("button", { name: "Cancelar e escolher outro método" }));
    expect(firstExchange?.signal?.aborted).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Continuar com Google" }));
    await waitFor(() => expect(mounted.opened).toHaveLength(2));
    expect(storedPending().state).not.toBe(first.state);
    await settle();
    expect(screen.queryByRole("alert")).toBeNull();
    await mounted.emit([callback(first.state)]);
    expect((await screen.findByRole("alert")).textContent).toBe(signInTexts.linkMismatch);
    expect(mounted.authed).not.toHaveBeenCalled();
  });

  it("unmounting aborts a running exchange, which then signs nobody in", async () => {
    const mounted = mount({ service: { exchange: hang } });
    const pending = await startWithEmail(mounted);
    await mounted.emit([callback(pending.state)]);
    await waitFor(() => expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(1));
    mounted.view.unmount();
    expect(mounted.requestsTo("/api/auth/mobile-exchange")[0]?.signal?.aborted).toBe(true);
    await settle();
    expect(mounted.authed).not.toHaveBeenCalled();
  });

  it("takes a pasted link with the button or the Enter key, and not an empty field", async () => {
    const mounted = mount({ service: { exchange: () => new Response("{}", { status: 400 }) } });
    const pending = await startWithEmail(mounted);
    const field = screen.getByLabelText<HTMLInputElement>("Ligação copiada no browser");
    const connect = screen.getByRole<HTMLButtonElement>("button", { name: "Concluir entrada" });
    expect([field.id, field.type, field.placeholder, field.autocomplete, field.getAttribute("spellcheck")]).toEqual([
      "desktop-auth-code",
      "password",
      "Cola a ligação de autorização",
      "off",
      "false",
    ]);
    fireEvent.change(field, { target: { value: "   " } });
    expect(connect.disabled).toBe(true);
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.change(field, { target: { value: ` ${callback(pending.state)} ` } });
    expect(connect.disabled).toBe(false);
    fireEvent.keyDown(field, { key: "Enter" });
    expect((await screen.findByRole("alert")).textContent).toBe(signInTexts.authorizationUsed);
    fireEvent.click(connect);
    await waitFor(() => expect(mounted.requestsTo("/api/auth/mobile-exchange")).toHaveLength(2));
  });
});

describe("time limits", () => {
  it("a request that reaches ten minutes while waiting is reset with the expiry text", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    seedPending(Date.now() - 599_000);
    mount();
    await act(() => vi.advanceTimersByTimeAsync(999));
    expect(screen.getByText("Continua no browser")).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.getByRole("alert").textContent).toBe(signInTexts.requestExpired);
    expect(screen.getByText("Bem-vindo de volta")).toBeTruthy();
    expect(sessionStorage.getItem(pendingLoginKey)).toBeNull();
  });

  it("an exchange and account check that take 20 seconds end with the connection text", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    const pending = seedPending();
    const mounted = mount({ service: { me: hang } });
    await act(() => vi.advanceTimersByTimeAsync(0));
    await mounted.emit([callback(pending.state)]);
    await act(() => vi.advanceTimersByTimeAsync(19_999));
    expect(mounted.requestsTo("/api/me")).toHaveLength(1);
    expect(screen.queryByRole("alert")).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.getByRole("alert").textContent).toBe(signInTexts.noConnection);
    expect(mounted.authed).not.toHaveBeenCalled();
  });

  it("providers that do not answer within 10 seconds count as unavailable", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    mount({ service: { providers: hang } });
    await act(() => vi.advanceTimersByTimeAsync(9_999));
    expect(screen.queryByText("Métodos indisponíveis. Tentar carregar novamente")).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(screen.getByRole("button", { name: "Métodos indisponíveis. Tentar carregar novamente" })).toBeTruthy();
  });
});
