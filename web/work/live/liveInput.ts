// Remote input for the live browser: where a pointer lands on the frame, which keys go as keys, text pieces.

import type { LiveInput, MouseButton } from "../records";

export interface Rect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

export type FramePoint = { readonly x: number; readonly y: number };

const round4 = (n: number) => Math.round(n * 10000) / 10000;

/** The position as fractions of the shown frame, or null off the frame or for a rectangle without size. */
export function framePoint(clientX: number, clientY: number, rect: Rect): FramePoint | null {
  if (!(rect.width > 0) || !(rect.height > 0)) return null;
  const x = round4((clientX - rect.left) / rect.width);
  const y = round4((clientY - rect.top) / rect.height);
  if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return null;
  return { x, y };
}

/**
 * The part of an element where an image of `w` × `h` is actually drawn when it is fitted inside (object-fit:
 * contain), so that the letterbox bands around it are no part of the frame.
 */
export function drawnRect(box: Rect, w: number, h: number): Rect {
  if (!(w > 0) || !(h > 0) || !(box.width > 0) || !(box.height > 0)) return box;
  const scale = Math.min(box.width / w, box.height / h);
  const width = w * scale;
  const height = h * scale;
  return { left: box.left + (box.width - width) / 2, top: box.top + (box.height - height) / 2, width, height };
}

export function mouseButton(index: number): MouseButton {
  if (index === 1) return "meio";
  if (index === 2) return "direito";
  return "esquerdo";
}

export function clickCount(detail: number | undefined): 1 | 2 | 3 {
  if (detail === undefined || !Number.isFinite(detail) || detail <= 1) return 1;
  return detail >= 3 ? 3 : 2;
}

const NAMED_KEYS = new Set([
  "Enter",
  "Backspace",
  "Tab",
  "Escape",
  "Delete",
  "ArrowUp",
  "ArrowDown",
  "ArrowLeft",
  "ArrowRight",
  "Home",
  "End",
  "PageUp",
  "PageDown",
]);

const EDIT_SHORTCUTS = new Set(["a", "z", "y"]);

export type KeyLike = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey" | "altKey">;

/** The key to send for a key press, or null when the press sends no key. */
export function keyCommand(event: KeyLike): Extract<LiveInput, { t: "tecla" }> | null {
  if (event.ctrlKey || event.metaKey) {
    const lower = event.key.toLowerCase();
    if (!EDIT_SHORTCUTS.has(lower)) return null;
    return { t: "tecla", tecla: lower, mods: { ctrl: event.ctrlKey, meta: event.metaKey, shift: event.shiftKey } };
  }
  if (NAMED_KEYS.has(event.key)) {
    if (event.shiftKey || event.altKey) {
      return { t: "tecla", tecla: event.key, mods: { shift: event.shiftKey, alt: event.altKey } };
    }
    return { t: "tecla", tecla: event.key };
  }
  if (Array.from(event.key).length === 1) return { t: "tecla", tecla: event.key };
  return null;
}

/** A single character without modifiers outside printable ASCII arrives through the field as text instead. */
export function arrivesAsText(input: Extract<LiveInput, { t: "tecla" }>): boolean {
  if (input.mods !== undefined || Array.from(input.tecla).length !== 1) return false;
  const code = input.tecla.codePointAt(0) ?? 0;
  return code < 0x20 || code > 0x7e;
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** The text with every lone surrogate replaced, so that what leaves the page is valid Unicode. */
export function wellFormed(text: string): string {
  return text.replace(LONE_SURROGATE, "\uFFFD");
}

const TEXT_MAX = 4000;
const TEXT_PIECE = 1000;

/** Text cut to its first 4,000 characters and split in pieces of 1,000, never splitting a character. */
export function textInputs(text: string): Extract<LiveInput, { t: "texto" }>[] {
  const points = Array.from(wellFormed(text)).slice(0, TEXT_MAX);
  const pieces: Extract<LiveInput, { t: "texto" }>[] = [];
  for (let at = 0; at < points.length; at += TEXT_PIECE) {
    pieces.push({ t: "texto", texto: points.slice(at, at + TEXT_PIECE).join("") });
  }
  return pieces;
}

/** A touch drag as a wheel scroll in the page's pixels: the finger's move against the page. */
export function touchScroll(dxShown: number, shownWidth: number, viewportWidth: number): number {
  const value = Math.round((-dxShown * viewportWidth) / shownWidth);
  return Number.isFinite(value) && value !== 0 ? value : 0;
}
