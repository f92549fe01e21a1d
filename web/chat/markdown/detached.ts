/**
 * An exact copy of `piece` in one flat piece of storage, sharing none with the strings it was built from. Engines
 * keep a substring as a view into the string it came from, and a string built by concatenation as a tree of its
 * parts; a string kept long (in a cache, or as a memoised block's source) would otherwise hold its parent alive, or
 * a node for every part it was joined from.
 */
export function detached(piece: string): string {
  // Joined to another string and cut back, the piece is flattened and copied once, into a string of its own: one
  // pass, where a JSON round trip takes several.
  return (" " + piece).slice(1);
}
