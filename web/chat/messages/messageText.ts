// What a message view shows of a message's text, and the small rules that decide its actions.

import { extractDocumentOffer, extractSuggestions, type DocumentOffer } from "../replyMarkers";
import type { MessagePart } from "../records";

/** The text without the reply markers (the document offer first, then the suggestions), and the offer. */
export function shownText(text: string): { text: string; doc: DocumentOffer | null } {
  const offer = extractDocumentOffer(text);
  return { text: extractSuggestions(offer.clean).clean, doc: offer.doc };
}

export function hasImagePart(parts: readonly MessagePart[]): boolean {
  return parts.some((part) => part.type === "image");
}

const imageCaptions = new Set(["Imagem criada.", "Imagem criada com Vorn Mirelle."]);

/** An image reply whose text says nothing beyond the image: the text is not shown. */
export function isImageOnly(parts: readonly MessagePart[], text: string): boolean {
  return hasImagePart(parts) && (text.trim() === "" || imageCaptions.has(text));
}

const fenceLine = /^\s*```/m;
const canvasLength = 280;

/** Whether `text` has more than `limit` code points, counting no further than needed. */
function longerThan(text: string, limit: number): boolean {
  // A code point is one or two code units.
  if (text.length <= limit) return false;
  if (text.length > 2 * limit) return true;
  let count = 0;
  for (const _ of text) if (++count > limit) return true;
  return false;
}

/** The canvas is offered for a document offer, a fenced code block, or a reply of more than 280 characters. */
export function canvasOffered(text: string, doc: DocumentOffer | null): boolean {
  return doc !== null || fenceLine.test(text) || longerThan(text, canvasLength);
}

/** The export title: the first heading of level one to three with 3 to 80 characters, else "Resposta VadiVari". */
export function exportTitle(text: string): string {
  let inFence = false;
  for (const line of text.split(/\r\n|\r|\n/)) {
    if (/^\s*```/.test(line)) {
      inFence = !inFence;
      continue;
    }
    if (inFence) continue;
    const heading = /^\s*#{1,3}\s+(.*)$/.exec(line);
    if (!heading) continue;
    const title = (heading[1] ?? "").replace(/\s+#+\s*$/, "").trim();
    const length = [...title].length;
    if (length >= 3 && length <= 80) return title;
  }
  return "Resposta VadiVari";
}

/** Whole seconds as "<s> s" below a minute and "<m> min <s> s" from a minute on. */
export function formatSeconds(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  if (whole < 60) return `${whole} s`;
  return `${Math.floor(whole / 60)} min ${whole % 60} s`;
}

/** A generation time: the milliseconds in seconds, rounded, at least 1. */
export function formatGenerationTime(ms: number): string {
  return formatSeconds(Math.max(1, Math.round(ms / 1000)));
}

/** Minutes and two-digit seconds, as the start-up notice shows the time since the model began starting. */
export function formatClock(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

// One formatter each, made once: `toLocaleString` builds a formatter on every call, which a long thread felt.
let clockFormats: { time: Intl.DateTimeFormat; full: Intl.DateTimeFormat } | null = null;

function formats(): { time: Intl.DateTimeFormat; full: Intl.DateTimeFormat } {
  return (clockFormats ??= {
    time: new Intl.DateTimeFormat("pt-PT", { hour: "2-digit", minute: "2-digit" }),
    // What `toLocaleString` shows when given no options.
    full: new Intl.DateTimeFormat("pt-PT", {
      year: "numeric",
      month: "numeric",
      day: "numeric",
      hour: "numeric",
      minute: "numeric",
      second: "numeric",
    }),
  });
}

/** The time of a message (two-digit hours and minutes) and its full date and time, in the pt-PT locale. */
export function messageClock(createdAt: string | null | undefined): { time: string; full: string } | null {
  if (!createdAt) return null;
  const date = new Date(createdAt);
  if (Number.isNaN(date.getTime())) return null;
  const { time, full } = formats();
  return { time: time.format(date), full: full.format(date) };
}
