// Whether the page is being printed. Registered when the module loads, so that it is set before any component's own
// "beforeprint" listener runs: the thread mounts its older messages from its listener, and a long paragraph mounted
// then must show all of itself at once.

let printing = false;

window.addEventListener("beforeprint", () => {
  printing = true;
});
window.addEventListener("afterprint", () => {
  printing = false;
});

export function isPrinting(): boolean {
  return printing;
}
