/**
 * Whether Markdown may hold something that is typeset lazily: a formula (`$`, `\(`, `\[`) or a fenced code block.
 * A text without any of them renders in full at once, so a message of it need not wait to near the view.
 */
export function mayTypeset(text: string): boolean {
  return text.includes("$") || text.includes("```") || text.includes("\\(") || text.includes("\\[");
}
