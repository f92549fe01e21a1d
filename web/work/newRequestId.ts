/** A random id that lets the service drop a repeated request that creates work. */
export function newRequestId(): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (typeof crypto?.randomUUID === "function") return crypto.randomUUID();
  // Outside a secure context there is no randomUUID.
  return `${Date.now()}-${Math.random().toString(16).slice(2)}`;
}
