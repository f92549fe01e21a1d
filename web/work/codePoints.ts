// Texts counted and cut by code points, in a module of its own: the task browser's step labels (taskSteps.ts), which
// its provider brings into the start script, need the cut and none of the task texts of format.ts. The browser's page
// observations and approvals and the task views' texts cut with it too.

/** The first `max` characters of a text, counting code points so that no emoji is split in two. */
export function cutCodePoints(text: string, max: number): string {
  let end = 0;
  let count = 0;
  for (const ch of text) {
    if (count === max) return text.slice(0, end);
    end += ch.length;
    count++;
  }
  return text;
}

export function codePointLength(text: string): number {
  let count = 0;
  for (const _ of text) count++;
  return count;
}
