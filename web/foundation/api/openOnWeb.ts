import { openUrl } from "../shellServices";

/** The bare page on the service's site, only for a path of that site ("/..." but not "//..."). */
function barePage(serverUrl: string, path: string): string | null {
  if (!path.startsWith("/") || path.startsWith("//")) return null;
  try {
    const base = new URL(serverUrl);
    const url = new URL(path, base);
    return url.origin === base.origin ? url.href : null;
  } catch {
    return null;
  }
}

async function handoffCode(serverUrl: string, token: string): Promise<string | null> {
  try {
    const response = await fetch(`${serverUrl}/api/auth/handoff`, {
      method: "POST",
      headers: { authorization: `Bearer ${token}` },
    });
    if (!response.ok) {
      response.body?.cancel().catch(() => undefined);
      return null;
    }
    const answer: unknown = await response.json();
    const code = typeof answer === "object" && answer !== null ? (answer as Record<string, unknown>).code : undefined;
    // A code that is no text, or an empty one, would open a broken link: the bare page is better.
    return typeof code === "string" && code !== "" ? code : null;
  } catch {
    return null;
  }
}

/**
 * Opens a signed-in page of the service's web site in the system browser through a one-time code, or the bare page
 * when that fails. Never rejects; a 401 here signs nobody out.
 */
export async function openOnWeb(serverUrl: string, token: string, path: string): Promise<void> {
  const code = await handoffCode(serverUrl, token);
  if (code !== null) {
    try {
      await openUrl(`${serverUrl}/desktop-open?code=${encodeURIComponent(code)}&to=${encodeURIComponent(path)}`);
      return;
    } catch {
      // Fall back to the bare page.
    }
  }
  const bare = barePage(serverUrl, path);
  if (bare === null) return;
  try {
    await openUrl(bare);
  } catch {
    // Nothing else to try.
  }
}
