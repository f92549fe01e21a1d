// How the title bar makes room when its items lack it: the measures it takes one after another, and whether what
// is drawn fits. Pure; readChromeRoom.ts reads the page and useChromeRoom.ts applies the answer.

/**
 * The measures in the order they are taken, each level keeping those before it. The title gives way first, by
 * itself, down to the width it keeps; then the header's middle leaves the centre, and the chips (with what else is
 * said beside a title: a page's caption, the coding bar's branch and remote label), the gaps, the mode switch, the
 * sidebar slot, the update button's label (only while it offers the update) and the tightest gaps give way in turn;
 * last the title goes with its chips. The window's width alone takes none of them.
 */
export const roomMeasures = ["uncentred", "chips", "gaps", "switch", "slot", "icon", "tight", "untitled"] as const;

export type RoomMeasure = (typeof roomMeasures)[number];

/** The highest level: every measure taken. */
export const lastRoomLevel = roomMeasures.length;

/** The chrome's `data-room` at `level`: the measures taken, separated by blanks ("" at level 0). */
export function roomAt(level: number): string {
  return roomMeasures.slice(0, level).join(" ");
}

/**
 * The least level at which `fitsAt` holds, tried from the first; the last level when none does. A level need not
 * leave more room than the one before it in every case (a short title kept to its width under "chips" is wider
 * than it was), so none is skipped.
 */
export function chooseRoomLevel(fitsAt: (level: number) => boolean): number {
  for (let level = 0; level < lastRoomLevel; level++) {
    if (fitsAt(level)) return level;
  }
  return lastRoomLevel;
}

/** A box's left and right edges, in pixels. */
export type Edges = { readonly left: number; readonly right: number };

/** A box's content edges and the boxes it lays out, which must stay inside them. */
export type Holder = { readonly inner: Edges; readonly items: readonly Edges[] };

/** A text cut with an ellipsis: the width it is drawn at, its whole width, and the width it keeps at least. */
export type CutText = { readonly shown: number; readonly whole: number; readonly keep: number };

export type RoomReading = { readonly holders: readonly Holder[]; readonly cuts: readonly CutText[] };

// Layout rounds edges to fractions of a pixel.
const slack = 0.5;

/** Whether every box holds its items and every cut text keeps its width (or its whole width, when shorter). */
export function roomFits({ holders, cuts }: RoomReading): boolean {
  const held = holders.every(({ inner, items }) =>
    items.every((item) => item.left >= inner.left - slack && item.right <= inner.right + slack),
  );
  return held && cuts.every(({ shown, whole, keep }) => shown + slack >= Math.min(whole, keep));
}
