/** A mouse or another precise pointer is the primary one: focusing the input then opens no on-screen keyboard. */
export function hasFinePointer(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia("(pointer: fine)").matches;
}
