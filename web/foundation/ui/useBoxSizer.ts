import { useLayoutEffect, useRef, type RefObject } from "react";
import { createBoxSizer, type BoxSizer } from "./boxSizer";

/**
 * Keeps a text box as tall as `text`, up to its stylesheet's `max-height` (see `createBoxSizer`). A narrower window
 * may also change the font: both change where the text wraps, so the box is measured again when its width changes
 * or the window is resized.
 */
export function useBoxSizer(box: RefObject<HTMLTextAreaElement | null>, text: string): void {
  const sizer = useRef<BoxSizer | null>(null);

  // Before the fitting below, which needs the sizer on the first render too.
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const boxSizer = createBoxSizer(element);
    sizer.current = boxSizer;
    const refit = () => boxSizer.refit();
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(refit) : null;
    observer?.observe(element);
    window.addEventListener("resize", refit);
    return () => {
      window.removeEventListener("resize", refit);
      observer?.disconnect();
      boxSizer.dispose();
      sizer.current = null;
    };
  }, [box]);

  useLayoutEffect(() => {
    sizer.current?.fit(text);
  }, [text]);
}
