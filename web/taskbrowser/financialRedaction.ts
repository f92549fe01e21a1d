import { cardRemovedText, ibanRemovedText } from "./taskBrowserTexts";

// Pages write card numbers and IBANs with ordinary blanks, no-break spaces, tabs or line breaks between the
// groups, so any single white-space character counts as a separator, as a blank or hyphen does for cards.
const cardPattern = /(?<!\d)\d(?:[\s-]?\d){12,18}(?!\d)/gu;
// An IBAN may be glued to the word before it ("IBANPT50…"): only a digit right before it is refused.
const ibanPattern = /(?<!\d)[A-Z]{2}\d{2}(?:\s?[A-Z0-9]){11,30}\b/giu;

/** True for 13 to 19 digits, the first 2 to 6, whose Luhn sum is divisible by 10. */
export function luhnValid(digits: string): boolean {
  if (!/^[2-6]\d{12,18}$/u.test(digits)) return false;
  let sum = 0;
  for (let i = 0; i < digits.length; i++) {
    let digit = digits.charCodeAt(digits.length - 1 - i) - 48;
    if (i % 2 === 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 === 0;
}

/** The ISO 13616 check: the rotated text, letters as 10 to 35, leaves 1 modulo 97. */
export function ibanValid(text: string): boolean {
  const iban = text.replace(/\s+/gu, "").toUpperCase();
  if (!/^[A-Z]{2}\d{2}[A-Z0-9]{11,30}$/u.test(iban)) return false;
  const rotated = iban.slice(4) + iban.slice(0, 4);
  let remainder = 0;
  for (const char of rotated) {
    const code = char.charCodeAt(0);
    const value = code >= 65 ? String(code - 55) : char;
    for (const digit of value) remainder = (remainder * 10 + digit.charCodeAt(0) - 48) % 97;
  }
  return remainder === 1;
}

const cardDigits = (text: string) => text.replace(/[\s-]/gu, "");

const isSeparator = (char: string) => /[\s-]/u.test(char);
const isDigit = (char: string) => char >= "0" && char <= "9";

/**
 * The longest stretch of `match` that passes `valid`, cut only where a separator stands (and, with `atTransitions`,
 * where letters meet digits), so that a number followed or preceded by a short group ("… 1111 12/27", "em nome
 * de", "…0154fim") is still found. Earliest first among equals.
 */
function longestValid(
  match: string,
  valid: (text: string) => boolean,
  atTransitions: boolean,
): [number, number] | null {
  const starts = [0];
  const ends = [match.length];
  for (let i = 1; i < match.length; i++) {
    const before = match.charAt(i - 1);
    const here = match.charAt(i);
    if (isSeparator(here) && !isSeparator(before)) ends.push(i);
    else if (!isSeparator(here) && isSeparator(before)) starts.push(i);
    else if (atTransitions && !isSeparator(here) && isDigit(here) !== isDigit(before)) {
      starts.push(i);
      ends.push(i);
    }
  }
  let best: [number, number] | null = null;
  for (const start of starts) {
    for (const end of ends) {
      if (end <= start || (best && end - start <= best[1] - best[0])) continue;
      if (valid(match.slice(start, end))) best = [start, end];
    }
  }
  return best;
}

function redactWith(
  text: string,
  pattern: RegExp,
  valid: (text: string) => boolean,
  replacement: string,
  atTransitions = false,
): string {
  let out = "";
  let at = 0;
  pattern.lastIndex = 0;
  for (let found = pattern.exec(text); found; found = pattern.exec(text)) {
    const span = longestValid(found[0], valid, atTransitions);
    if (!span) continue;
    const start = found.index + span[0];
    const end = found.index + span[1];
    out += text.slice(at, start) + replacement;
    at = end;
    // What followed the number inside the match is searched again.
    pattern.lastIndex = end;
  }
  return out + text.slice(at);
}

/**
 * Replaces IBANs and card numbers that pass their checks; everything else stays as written. IBANs go first: the
 * digits of an IBAN often hold a stretch that passes the card check, which would leave the rest of the IBAN behind.
 */
export function redactFinancial(text: string): string {
  const withoutIbans = redactWith(text, ibanPattern, ibanValid, ibanRemovedText, true);
  return redactWith(withoutIbans, cardPattern, (match) => luhnValid(cardDigits(match)), cardRemovedText);
}

/** True when the text holds a card number or an IBAN that would be redacted. */
export function containsFinancial(text: string): boolean {
  return redactFinancial(text) !== text;
}
