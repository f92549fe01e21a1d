// What a key press costs in a page, as both typing benchmarks read it: for every keydown, the time until its input
// event has been handled (the synchronous work: React's render and commit, the composer's sizing) and until the
// second animation frame after it (the frame that shows the character has been painted by then). Put into the page
// as a script; `window.__typing` holds one record per key press, `{ syncMs, frameMs }` once both are known.

export const typingProbe = `
  if (!window.__typing) {
    const typing = { records: [] };
    window.__typing = typing;
    // Registered before the page's own handlers run: capture on the window for keydown, and the input event read
    // after it has bubbled to the window, once the page's handlers have run; a microtask after that takes what
    // they queued.
    window.addEventListener("keydown", () => {
      const record = { down: performance.now(), syncMs: null, frameMs: null };
      typing.records.push(record);
      requestAnimationFrame(() => requestAnimationFrame(() => (record.frameMs = performance.now() - record.down)));
    }, true);
    window.addEventListener("input", () => {
      const record = typing.records.at(-1);
      if (record && record.syncMs === null) queueMicrotask(() => (record.syncMs = performance.now() - record.down));
    });
  }
  window.__typing.records.length = 0;`;

/** The median of a list of numbers. */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** The mean of a list of numbers: WebKit's page clock counts whole milliseconds, which the median keeps. */
export function mean(values) {
  return values.reduce((sum, value) => sum + value, 0) / values.length;
}

/** The rows both benchmarks print: each figure's median and mean. */
export const figureRows = [
  ["keydown to input handled, median (ms)", "syncMs", median],
  ["keydown to input handled, mean (ms)", "syncMs", mean],
  ["keydown to the second frame, median (ms)", "frameMs", median],
  ["keydown to the second frame, mean (ms)", "frameMs", mean],
];

/** The characters typed per run: a sentence of the kind a user writes, without line breaks, in plain ASCII (a key of a US keyboard each). */
export const typedText = "Podes explicar a segunda formula com um exemplo em Python";
