/** A reply's leading reasoning section and the answer after it. */
export type ReasoningSplit = {
  /** The reasoning as plain text, or null when the text has no section. */
  reasoning: string | null;
  closed: boolean;
  answer: string;
};

const open = "<think>";
const close = "</think>";

export function splitReasoning(text: string): ReasoningSplit {
  if (!text.startsWith(open)) return { reasoning: null, closed: false, answer: text };
  const end = text.indexOf(close, open.length);
  if (end < 0) return { reasoning: text.slice(open.length), closed: false, answer: "" };
  return {
    reasoning: text.slice(open.length, end).trim(),
    closed: true,
    answer: text.slice(end + close.length).replace(/^(?:\r?\n)+/, ""),
  };
}
