/** The host of an origin, port included; the text itself when it is no URL or has no host. */
export function originHost(origin: string): string {
  try {
    return new URL(origin).host || origin;
  } catch {
    return origin;
  }
}
