// Link targets written by a model or sent by the service are checked before they become links.

const allowedSchemes = new Set(["http", "https", "mailto", "tel"]);

/** The cleaned target when it may be a link (http, https, mailto, tel, or no scheme), else null. */
export function checkUrl(target: string): string | null {
  // eslint-disable-next-line no-control-regex -- control characters are what this strips
  const cleaned = target.replace(/[\u0000-\u0020\u007f]/g, "");
  if (cleaned === "") return null;
  if (/^(?:\/|#|\.\/|\.\.\/)/.test(cleaned)) return cleaned;
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(cleaned);
  if (scheme) return allowedSchemes.has((scheme[1] ?? "").toLowerCase()) ? cleaned : null;
  return cleaned;
}

/** A source or citation address that may be a link: an absolute http or https URL only. */
export function safeSourceUrl(url: unknown): string | null {
  if (typeof url !== "string") return null;
  try {
    const parsed = new URL(url.trim());
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? parsed.href : null;
  } catch {
    return null;
  }
}
