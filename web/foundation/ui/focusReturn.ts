// Where the focus goes when a popup closes: back to the control that opened it while that is still in the page,
// else to a place its owner names, else to the screen's own home of the focus (its message box), never to the
// page's body, and never behind a modal dialog.

import { focusableElements } from "./focusableElements";

/** Marks the element that takes the focus when nothing nearer can: the screen's message box. */
export const focusHomeAttribute = "data-focus-home";

export type FocusTarget = HTMLElement | null | undefined;

/** Whether the focus is free to be given back: on nothing, on the body, or inside a popup that is going away. */
export function focusIsFree(...closing: readonly (Element | null | undefined)[]): boolean {
  const active = document.activeElement;
  if (active === null || active === document.body) return true;
  return closing.some((popup) => popup?.contains(active) === true);
}

function takesFocus(target: FocusTarget): boolean {
  if (!target?.isConnected || target === document.body) return false;
  target.focus({ preventScroll: true });
  return document.activeElement === target;
}

const modalSelector = 'dialog[open], [aria-modal="true"]';

/** The last modal dialog open in the page (the one on top), if any: nothing behind it may take the focus. */
function topModal(): HTMLElement | null {
  const modals = Array.from(document.querySelectorAll<HTMLElement>(modalSelector)).filter(
    (modal) => modal.getClientRects().length > 0 || modal.matches("dialog[open]"),
  );
  return modals.at(-1) ?? null;
}

// A hidden screen (the coding workspace behind the chat) keeps its message box: the first home that takes it.
// Under a modal dialog the home is inside it: its own message box, else its first control, else the dialog.
function focusHome(): boolean {
  const modal = topModal();
  const homes = Array.from((modal ?? document).querySelectorAll<HTMLElement>(`[${focusHomeAttribute}]`));
  if (homes.some(takesFocus)) return true;
  if (!modal) return false;
  return takesFocus(focusableElements(modal)[0]) || takesFocus(modal);
}

/** Focuses the first of `targets` that takes it (in the page, shown, enabled), else the screen's home of the focus. */
export function focusFirstOf(targets: readonly FocusTarget[]): boolean {
  return targets.some(takesFocus) || focusHome();
}

/**
 * Once the update under way has rendered (the microtask after it, where React renders a key's or a click's
 * update), a focus left on nothing goes to the first of `targets` that takes it, else to the focus home.
 */
export function catchLostFocus(targets: () => readonly FocusTarget[]): void {
  queueMicrotask(() => {
    if (focusIsFree()) focusFirstOf(targets());
  });
}

/**
 * Gives the focus back as a popup closes: to `opener`, else to what `fallback` answers, else to the focus home.
 * What closed the popup may also remove the opener in the same update (a choice that archives its row): once that
 * update has rendered, a focus left on nothing is given back again.
 */
export function returnFocus(opener: FocusTarget, fallback?: () => FocusTarget): void {
  const targets = () => [opener, fallback?.()];
  focusFirstOf(targets());
  catchLostFocus(targets);
}

/**
 * After a press outside closed a popup: once the press has moved the focus (to what it landed on, or to nothing),
 * a focus left on nothing, or inside the popup, goes back as `returnFocus` gives it.
 */
export function returnFocusAfterPress(
  popup: Element | null | undefined,
  opener: FocusTarget,
  fallback?: () => FocusTarget,
): void {
  setTimeout(() => {
    if (focusIsFree(popup)) focusFirstOf([opener, fallback?.()]);
  }, 0);
}
