// Sources of an answer: web sources (with a URL) and document sources (without).

import type { CitationPart } from "../records";
import { safeSourceUrl } from "../markdown/urlCheck";

export function splitSources(citations: readonly CitationPart[]): { web: CitationPart[]; docs: CitationPart[] } {
  const web: CitationPart[] = [];
  const docs: CitationPart[] = [];
  for (const citation of citations)
    (typeof citation.url === "string" && citation.url !== "" ? web : docs).push(citation);
  return { web, docs };
}

/** The host without a leading "www.", or the URL's first 30 characters when it cannot be parsed. */
export function sourceDomain(url: string): string {
  try {
    const host = new URL(url).hostname;
    if (host !== "") return host.replace(/^www\./, "");
  } catch {
    // Not a URL: fall through to the cut text.
  }
  return [...url].slice(0, 30).join("");
}

/** The favicon of a source that may be a link; none for any other. */
export function faviconPath(url: string | undefined): string | null {
  const safe = safeSourceUrl(url);
  if (safe === null) return null;
  return `/api/favicon?domain=${encodeURIComponent(sourceDomain(safe))}`;
}
