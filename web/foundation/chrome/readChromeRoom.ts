// Reads from the laid-out title bar what chromeRoom.ts judges: each box with the boxes it lays out side by side,
// four levels down (bar, slots, toolbars, their groups), and the texts that an ellipsis cuts.

import type { CutText, Edges, Holder, RoomReading } from "./chromeRoom";

/**
 * A text cut with an ellipsis keeps at least this many of its own ems ("Fim de sem…" in the chat's title), or as
 * many as its `--vn-keep-em` says.
 */
const defaultKeepEm = 6;

const holderDepth = 3;

function edges(element: Element): Edges {
  const box = element.getBoundingClientRect();
  return { left: box.left, right: box.right };
}

function contentEdges(element: Element): Edges {
  const box = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  return {
    left: box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft),
    right: box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight),
  };
}

/**
 * The children laid out in the flow: drawn, not placed over the others on purpose (menus, pop-overs), and not
 * transformed (a turning icon's box swells as it turns).
 */
function flowChildren(element: Element): Element[] {
  return Array.from(element.children).filter((child) => {
    if (child.getClientRects().length === 0) return false;
    const { position, transform } = getComputedStyle(child);
    return position !== "absolute" && position !== "fixed" && transform === "none";
  });
}

function collectHolders(element: Element, depth: number, into: Holder[]): void {
  const items = flowChildren(element);
  into.push({ inner: contentEdges(element), items: items.map(edges) });
  if (depth > 0) for (const item of items) collectHolders(item, depth - 1, into);
}

/** The elements of the bar that cut their text with an ellipsis; read once per decision, measured at each level. */
export function ellipsisTexts(bar: Element): Element[] {
  return Array.from(bar.querySelectorAll("*")).filter((element) => {
    const style = getComputedStyle(element);
    return style.textOverflow === "ellipsis" && style.overflowX !== "visible";
  });
}

export function readChromeRoom(bar: Element, texts: readonly Element[]): RoomReading {
  const holders: Holder[] = [];
  collectHolders(bar, holderDepth, holders);
  const cuts: CutText[] = [];
  for (const text of texts) {
    if (text.getClientRects().length === 0 || text.scrollWidth <= text.clientWidth) continue;
    const style = getComputedStyle(text);
    const keepEm = parseFloat(style.getPropertyValue("--vn-keep-em")) || defaultKeepEm;
    const keep = parseFloat(style.fontSize) * keepEm;
    cuts.push({ shown: text.clientWidth, whole: text.scrollWidth, keep });
  }
  return { holders, cuts };
}
