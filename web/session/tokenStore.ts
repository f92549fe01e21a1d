import { invoke, timeoutSignal } from "../foundation";

/** Shown when storing the session fails without a reason of its own. */
export const saveTokenFailedText =
  "Não foi possível guardar a sessão neste computador. Verifica as permissões da app e tenta novamente.";

const deviceSignOutPath = "/api/auth/device/current";
const deviceSignOutTimeoutMs = 5_000;

/** The stored session token, or null: a failing store leads to the sign-in screen, never to an error. */
export async function loadToken(): Promise<string | null> {
  try {
    const token = await invoke("token_get");
    return typeof token === "string" ? token : null;
  } catch {
    return null;
  }
}

/** Stores the session token; rejects with an Error whose message is the shell's sentence. */
export async function saveToken(token: string): Promise<void> {
  try {
    await invoke("token_set", { token });
  } catch (reason: unknown) {
    throw new Error(typeof reason === "string" && reason.length > 0 ? reason : saveTokenFailedText, {
      cause: reason,
    });
  }
}

/** Forgets the stored session token; always resolves. */
export async function clearToken(): Promise<void> {
  try {
    await invoke("token_clear");
  } catch {
    // Signing out goes on whatever the store says.
  }
}

/** Tells the service this device signs out; always resolves, whatever the answer, failure or time-out. */
export async function signOutDevice(serverUrl: string, token: string, fetchFn?: typeof fetch): Promise<void> {
  const send = fetchFn ?? ((input: RequestInfo | URL, init?: RequestInit) => fetch(input, init));
  try {
    await send(serverUrl + deviceSignOutPath, {
      method: "DELETE",
      headers: { authorization: `Bearer ${token}` },
      signal: timeoutSignal(deviceSignOutTimeoutMs),
    });
  } catch {
    // The local sign-out does not depend on the service.
  }
}
