import { base64url } from "./base64url";

/** The one sign-in request in progress: the PKCE verifier and challenge, the state, and when it began. */
export type PendingLogin = {
  verifier: string;
  state: string;
  challenge: string;
  createdAt: number;
};

/** Session storage survives a reload of the interface but not a restart of the program. */
export const pendingLoginKey = "vn-desktop-authorization";
export const pendingLoginLifetimeMs = 600_000;

const pkceValue = /^[A-Za-z0-9_-]{43}$/;

function randomValue(): string {
  return base64url(crypto.getRandomValues(new Uint8Array(32)));
}

/** A fresh request: two secrets from the cryptographic random source and the SHA-256 challenge of the verifier. */
export async function createPendingLogin(): Promise<PendingLogin> {
  const verifier = randomValue();
  const state = randomValue();
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(verifier));
  return { verifier, state, challenge: base64url(new Uint8Array(digest)), createdAt: Date.now() };
}

/** True when the request is at least ten minutes old, or dated in the future. */
export function isPendingLoginExpired(pending: PendingLogin, now: number): boolean {
  const age = now - pending.createdAt;
  return age >= pendingLoginLifetimeMs || age < 0;
}

function sessionStore(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null;
  }
}

/**
 * The stored request when it is well formed and still valid, else null. A bad or old record is left in place: only
 * a reset, the expiry or a completed sign-in remove it.
 */
export function readPendingLogin(now: number = Date.now()): PendingLogin | null {
  let record: unknown;
  try {
    const text = sessionStore()?.getItem(pendingLoginKey);
    if (text == null) return null;
    record = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof record !== "object" || record === null) return null;
  const { verifier, state, challenge, createdAt } = record as Record<string, unknown>;
  if (typeof verifier !== "string" || !pkceValue.test(verifier)) return null;
  if (typeof state !== "string" || !pkceValue.test(state)) return null;
  if (typeof challenge !== "string" || !pkceValue.test(challenge)) return null;
  if (typeof createdAt !== "number" || !Number.isFinite(createdAt)) return null;
  const pending = { verifier, state, challenge, createdAt };
  return isPendingLoginExpired(pending, now) ? null : pending;
}

/** Writes the request in its key order; a storage that refuses the write throws. */
export function writePendingLogin(pending: PendingLogin): void {
  const { verifier, state, challenge, createdAt } = pending;
  sessionStore()?.setItem(pendingLoginKey, JSON.stringify({ verifier, state, challenge, createdAt }));
}

export function removePendingLogin(): void {
  try {
    sessionStore()?.removeItem(pendingLoginKey);
  } catch {
    // Nothing stored, nothing to forget.
  }
}
