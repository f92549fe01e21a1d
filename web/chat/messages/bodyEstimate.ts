// Rough metrics of a reply's body at the thread's reading width, for the size it takes before it is first laid
// out. Once it has been, the browser remembers its real size ("auto").
const charsPerLine = 85;
const proseLinePx = 27;
const codeLinePx = 21;
const blankLinePx = 10;
const codeBlockPx = 56;

/** `contain-intrinsic-size` of a reply's body: the remembered size, or until there is one, an estimate. */
export function bodyEstimate(text: string): string {
  let px = 0;
  let inFence = false;
  for (let start = 0; start <= text.length;) {
    let end = text.indexOf("\n", start);
    if (end < 0) end = text.length;
    const length = end - start;
    if (text.startsWith("```", start)) {
      inFence = !inFence;
      if (inFence) px += codeBlockPx;
    } else if (inFence) {
      px += codeLinePx;
    } else if (text.slice(start, end).trim() === "") {
      px += blankLinePx;
    } else {
      px += Math.ceil(length / charsPerLine) * proseLinePx;
    }
    start = end + 1;
  }
  return `auto ${String(Math.round(px))}px`;
}
