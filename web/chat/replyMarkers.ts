// Markers a reply may end with: an offer to create a document, and suggested follow-ups. Both are removed
// from the text before it is shown.

import type { DocumentFormat } from "../foundation";

export type { DocumentFormat };
export type DocumentOffer = { format: DocumentFormat; title: string };

const documentMarker = /\[\[documento:(pdf|docx|pptx|xlsx):([^\]\n]{1,120})\]\]/giu;
const suggestionsMarker = /\[\[sugest(?:o|õ)es:([^\]\n]{1,300})\]\]\s*/giu;

function tidy(text: string): string {
  return text.replace(/(?:\r?\n){3,}/g, "\n\n").trimEnd();
}

function codePoints(text: string): number {
  return Array.from(text).length;
}

// Both markers begin with "[[": a text without it (most replies, and every frame of a long one being written) skips
// the marker scans, which are slow on a long text.
const markerStart = "[[";

export function extractDocumentOffer(text: string): { clean: string; doc: DocumentOffer | null } {
  if (!text.includes(markerStart)) return { clean: tidy(text), doc: null };
  const last = [...text.matchAll(documentMarker)].at(-1);
  const doc = last ? { format: (last[1] ?? "").toLowerCase() as DocumentFormat, title: (last[2] ?? "").trim() } : null;
  return { clean: tidy(text.replace(documentMarker, "")), doc };
}

export function extractSuggestions(text: string): { clean: string; suggestions: string[] } {
  if (!text.includes(markerStart)) return { clean: tidy(text), suggestions: [] };
  const body = [...text.matchAll(suggestionsMarker)].at(-1)?.[1];
  const suggestions =
    body === undefined
      ? []
      : body
          .split(body.includes("|") ? "|" : ",")
          .map((piece) => piece.trim())
          .filter((piece) => codePoints(piece) >= 3 && codePoints(piece) <= 80)
          .slice(0, 3);
  return { clean: tidy(text.replace(suggestionsMarker, "")), suggestions };
}
