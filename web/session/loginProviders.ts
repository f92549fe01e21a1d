import { timeoutSignal } from "../foundation";

/** The identity providers the desktop knows, in the order their buttons show. */
export const loginProviders = [
  { id: "google", label: "Google" },
  { id: "microsoft-entra-id", label: "Microsoft" },
  { id: "apple", label: "Apple" },
  { id: "github", label: "GitHub" },
] as const;

export type LoginProvider = (typeof loginProviders)[number];
export type LoginProviderId = LoginProvider["id"];

export const providersPath = "/api/auth/providers";
export const providersTimeoutMs = 10_000;

export function isLoginProviderId(value: unknown): value is LoginProviderId {
  return loginProviders.some((provider) => provider.id === value);
}

/** The known providers among the offered ids, in the table's order. */
export function offeredProviders(offered: readonly string[]): LoginProvider[] {
  return loginProviders.filter((provider) => offered.includes(provider.id));
}

/**
 * The ids of the providers the service offers: the keys of its JSON object. A failed status, a body that is not a
 * JSON object, a network failure or the time-out throws.
 */
export async function fetchOfferedProviders(
  serverUrl: string,
  signal: AbortSignal,
  fetchFn: typeof fetch = (input, init) => fetch(input, init),
): Promise<string[]> {
  const response = await fetchFn(serverUrl + providersPath, { signal: timeoutSignal(providersTimeoutMs, signal) });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const body: unknown = await response.json();
  if (typeof body !== "object" || body === null || Array.isArray(body)) throw new Error("unreadable providers");
  return Object.keys(body);
}
