// Pure steps of the composer's text: the hand-back merge, the placeholder to select after a fill, a transcript.

import type { Attachment } from "../records";

/** A failed send's text in front of what was typed meanwhile; its attachments first, without repeats. */
export function mergeHandBack(
  current: { text: string; attachments: readonly Attachment[] },
  handed: { texto: string; anexos: readonly Attachment[] },
): { text: string; attachments: Attachment[] } {
  const text = current.text.trim() === "" ? handed.texto : `${handed.texto}\n\n${current.text}`;
  const present = new Set(current.attachments.map((attachment) => attachment.id));
  const returning = handed.anexos.filter((attachment) => !present.has(attachment.id));
  return { text, attachments: [...returning, ...current.attachments] };
}

/** The first "[…]" stretch, brackets included, as a selection range; the end of the text when there is none. */
export function fillSelection(text: string): { start: number; end: number } {
  const open = text.indexOf("[");
  const close = open >= 0 ? text.indexOf("]", open + 1) : -1;
  if (open >= 0 && close > open) return { start: open, end: close + 1 };
  return { start: text.length, end: text.length };
}

/** A transcript goes after a blank, or becomes the text when there is none. */
export function appendTranscript(text: string, transcript: string): string {
  return text === "" ? transcript : `${text} ${transcript}`;
}
