/** An element the anchor hangs on, with its top in the content's coordinates when it was picked. */
type Link = { element: Element; top: number };

/** The first of `children` whose bottom lies below `y` and that has a height at all; they lie in flow order. */
function firstBelow(children: HTMLCollection, y: number): Element | null {
  let low = 0;
  let high = children.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if ((children.item(middle)?.getBoundingClientRect().bottom ?? y) > y) high = middle;
    else low = middle + 1;
  }
  for (let child = children.item(low); child !== null; child = child.nextElementSibling) {
    if (child.getBoundingClientRect().height > 0) return child;
  }
  return null;
}

/**
 * Whether the anchor is looked for among `element`'s children: not inside a line of text (a paragraph, a formula's
 * pieces), whose boxes cost far more to measure than blocks do and are swapped as the text is typeset.
 */
function holdsBlocks(element: Element): boolean {
  if (element.childElementCount === 0) return false;
  for (const node of element.childNodes) {
    if (node.nodeType === Node.TEXT_NODE && node.textContent?.trim()) return false;
  }
  return !getComputedStyle(element).display.startsWith("inline");
}

/**
 * Keeps the reader's place in a scroller whose content changes height above the view: WebKitGTK has no
 * `overflow-anchor`, so this is its emulation. An anchor is picked near the top of the view, together with its
 * ancestors up to the scroller, each with its offset in the content's coordinates (which scrolling does not change);
 * `update` moves the view by as much as the anchor has moved since, then picks again. An anchor that is gone (a raw
 * formula swapped for a typeset one) stands in for by its nearest ancestor still shown.
 */
export class ScrollAnchor {
  /** The anchor first, then its ancestors up to the scroller's child. */
  private chain: Link[] = [];
  /** What the rounding of the scroll position left of the adjustments, so that small moves add up. */
  private carry = 0;

  constructor(
    private readonly scroller: HTMLElement,
    /** Whether the view follows the end of its content, which then keeps its own place. */
    private readonly following: () => boolean = () => false,
  ) {}

  /** The anchor and its ancestors up to the scroller's child, the anchor first. */
  get elements(): readonly Element[] {
    return this.chain.map((link) => link.element);
  }

  /**
   * Moves the view by as much as the anchor has moved since it was picked, then picks the anchor again;
   * `readerMoved` when the reader has scrolled since. While the view follows its end it keeps no anchor (the next
   * update after it stops only picks one). Answers the scroll position it set, or null when it set none.
   */
  update(readerMoved = false): number | null {
    if (this.following()) {
      this.chain = [];
      this.carry = 0;
      return null;
    }
    if (readerMoved) this.carry = 0;
    const moved = this.moved();
    let set: number | null = null;
    if (moved !== 0) {
      const before = this.scroller.scrollTop;
      this.scroller.scrollTop = before + moved;
      const after = this.scroller.scrollTop;
      // A position clamped at either end is where the view stays: nothing is carried past it.
      const left = before + moved - after;
      this.carry = Math.abs(left) < 1 ? left : 0;
      if (after !== before) set = after;
    }
    this.pick();
    return set;
  }

  /** How far the anchor, or its nearest ancestor still shown, lies from where it was picked (the carry included). */
  private moved(): number {
    const origin = this.origin();
    for (const link of this.chain) {
      if (!link.element.isConnected || !this.scroller.contains(link.element)) continue;
      const box = link.element.getBoundingClientRect();
      // Hidden since (a closed section): no longer where the reader is.
      if (box.height === 0) continue;
      return box.top - origin - link.top + this.carry;
    }
    return 0;
  }

  /**
   * From the scroller down: the first child whose bottom lies below the view's top; one wholly in view is the
   * anchor, one cut by the view's edge is descended into when it holds blocks.
   */
  private pick(): void {
    const origin = this.origin();
    const viewTop = origin + this.scroller.scrollTop;
    const viewBottom = viewTop + this.scroller.clientHeight;
    const path: Link[] = [];
    let parent: Element = this.scroller;
    for (;;) {
      const child = firstBelow(parent.children, viewTop);
      if (child === null) break;
      const box = child.getBoundingClientRect();
      path.push({ element: child, top: box.top - origin });
      if ((box.top >= viewTop && box.bottom <= viewBottom) || !holdsBlocks(child)) break;
      parent = child;
    }
    this.chain = path.reverse();
  }

  /** Where the content's top lies on the screen: the view's top less the scroll position. */
  private origin(): number {
    return this.scroller.getBoundingClientRect().top + this.scroller.clientTop - this.scroller.scrollTop;
  }
}
