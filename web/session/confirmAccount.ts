import { signInTexts } from "./signInTexts";

export const accountPath = "/api/me";

/** Confirms that the new token opens the account; any failing status throws. The body is not read. */
export async function confirmAccount(
  serverUrl: string,
  token: string,
  signal: AbortSignal,
  fetchFn: typeof fetch = (input, init) => fetch(input, init),
): Promise<void> {
  const response = await fetchFn(serverUrl + accountPath, {
    headers: { authorization: `Bearer ${token}` },
    signal,
  });
  void response.body?.cancel().catch(() => undefined);
  if (!response.ok) throw new Error(signInTexts.accountUnconfirmed);
}
