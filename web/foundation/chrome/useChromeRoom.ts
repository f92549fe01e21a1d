import { useEffect, type RefObject } from "react";
import { chooseRoomLevel, roomAt, roomFits } from "./chromeRoom";
import { ellipsisTexts, readChromeRoom } from "./readChromeRoom";

/**
 * Keeps the title bar's `data-room` at the fewest measures with which its items fit, whatever the pages put in
 * its slots: decided again when the window's width changes, when what the bar holds changes, and when fonts load.
 * Each level is tried on the bar itself and read back before anything is painted.
 */
export function useChromeRoom(barRef: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const bar = barRef.current;
    if (!bar || typeof ResizeObserver === "undefined") return;
    const apply = (level: number) => {
      const value = roomAt(level);
      if (bar.dataset.room !== value) bar.dataset.room = value;
    };
    const decide = () => {
      const texts = ellipsisTexts(bar);
      const level = chooseRoomLevel((trial) => {
        apply(trial);
        return roomFits(readChromeRoom(bar, texts));
      });
      apply(level);
    };

    const sizes = new ResizeObserver(decide);
    sizes.observe(bar);
    // Not the bar's own attributes: `data-room` is ours. The window's classes say whether the system's own
    // buttons take room.
    const contents = new MutationObserver(decide);
    contents.observe(bar, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
      attributeFilter: ["class", "hidden"],
    });
    if (bar.parentElement) contents.observe(bar.parentElement, { attributes: true, attributeFilter: ["class"] });
    const fonts = typeof document.fonts === "undefined" ? null : document.fonts;
    fonts?.addEventListener("loadingdone", decide);
    return () => {
      sizes.disconnect();
      contents.disconnect();
      fonts?.removeEventListener("loadingdone", decide);
    };
  }, [barRef]);
}
