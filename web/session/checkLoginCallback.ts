import { isPendingLoginExpired, type PendingLogin } from "./pendingLogin";
import { signInTexts } from "./signInTexts";

export const callbackScheme = "kelvadore:";
export const callbackHost = "auth";
export const codeMinLength = 50;
export const codeMaxLength = 4_000;

function only(params: URLSearchParams, key: string): string | null {
  const values = params.getAll(key);
  return values.length === 1 ? (values[0] ?? null) : null;
}

/**
 * The one-time code of a sign-in callback (kelvadore://auth?state=…&code=…) that answers this very request. Every
 * mismatch throws the same Error, so a wrong link tells nothing about which rule it broke.
 */
export function checkLoginCallback(text: string, pending: PendingLogin, now: number = Date.now()): string {
  const mismatch = () => new Error(signInTexts.linkMismatch);
  if (isPendingLoginExpired(pending, now)) throw mismatch();
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    throw mismatch();
  }
  // An empty fragment ("…#") serialises with its "#" but reads back as an empty hash, so look at the whole text.
  const shapeOk =
    url.protocol === callbackScheme &&
    url.host === callbackHost &&
    url.hostname === callbackHost &&
    url.port === "" &&
    url.pathname === "" &&
    url.username === "" &&
    url.password === "" &&
    !url.href.includes("#");
  if (!shapeOk) throw mismatch();
  const state = only(url.searchParams, "state");
  if (state === null || state !== pending.state) throw mismatch();
  const code = only(url.searchParams, "code");
  if (code === null || code.length < codeMinLength || code.length > codeMaxLength) throw mismatch();
  return code;
}
