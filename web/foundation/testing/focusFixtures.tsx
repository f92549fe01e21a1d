import { act, fireEvent, screen } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { vi } from "vitest";

/** A button "abrir" that mounts `popup` while open; `popup` is handed the function that closes it. */
export function Opening({ popup }: { popup: (close: () => void) => ReactNode }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        abrir
      </button>
      {open ? popup(() => setOpen(false)) : null}
    </>
  );
}

/** Presses the focused "abrir" of `Opening`, as a keyboard user does; answers the button. */
export function openFromButton(): HTMLElement {
  const opener = screen.getByRole("button", { name: "abrir" });
  opener.focus();
  fireEvent.click(opener);
  return opener;
}

/**
 * A press outside a popup that leaves the focus on nothing (on the page's bare background), then the moment
 * after it, when a popup gives a focus gone nowhere back.
 */
export function pressOutsideOntoNothing(): void {
  vi.useFakeTimers();
  try {
    fireEvent.mouseDown(document.body);
    (document.activeElement as HTMLElement | null)?.blur();
    act(() => {
      vi.runAllTimers();
    });
  } finally {
    vi.useRealTimers();
  }
}
