import type { PendingLogin } from "./pendingLogin";
import { signInTexts } from "./signInTexts";

export const exchangePath = "/api/auth/mobile-exchange";

const sessionToken = /^[A-Za-z0-9_-]{43}$/;

/**
 * Trades the one-time code, with the verifier that proves this desktop started the request, for a session token.
 * An abort of `signal` (cancel or the time-out) rejects with the signal's reason.
 */
export async function exchangeLoginCode(
  serverUrl: string,
  code: string,
  pending: PendingLogin,
  signal: AbortSignal,
  fetchFn: typeof fetch = (input, init) => fetch(input, init),
): Promise<string> {
  const response = await fetchFn(serverUrl + exchangePath, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ code, verifier: pending.verifier, state: pending.state }),
    signal,
  });
  if (!response.ok) {
    throw new Error(response.status === 429 ? signInTexts.tooManyAttempts : signInTexts.authorizationUsed);
  }
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    // A time-out or cancel while the body is read is not the server's answer.
    if (signal.aborted) throw signal.reason;
    throw new Error(signInTexts.exchangeIncomplete);
  }
  const token = typeof body === "object" && body !== null ? (body as { token?: unknown }).token : undefined;
  if (typeof token !== "string" || !sessionToken.test(token)) throw new Error(signInTexts.exchangeIncomplete);
  return token;
}
