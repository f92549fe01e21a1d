// The scroll anchor, an entry of its own: only screens loaded on demand use it, and kept out of the foundation's
// index it stays out of the scripts the page loads at start (their Brotli budget has no room for it).
export { useScrollAnchor } from "./useScrollAnchor";
export { anchorScroller, scrolledByAnchor } from "./anchorScroller";
