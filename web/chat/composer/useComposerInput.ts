import { useCallback, useEffect, useLayoutEffect, useRef, type Ref } from "react";
import { createBoxSizer, type BoxSizer } from "./boxSizer";
import { hasFinePointer } from "./finePointer";

function assignRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === "function") ref(value);
  else if (ref) (ref as { current: T | null }).current = value;
}

/**
 * The composer's text field: its element, also handed to the caller's ref; the focus when it mounts where a mouse
 * points; its height following the text up to 200px.
 */
export function useComposerInput(inputRef: Ref<HTMLTextAreaElement> | undefined, text: string) {
  const inputElement = useRef<HTMLTextAreaElement | null>(null);
  const sizer = useRef<BoxSizer | null>(null);

  const setInput = useCallback(
    (element: HTMLTextAreaElement | null) => {
      inputElement.current = element;
      assignRef(inputRef, element);
    },
    [inputRef],
  );

  useEffect(() => {
    if (hasFinePointer()) inputElement.current?.focus();
  }, []);

  // Before the sizing below. A narrower window may also change the font (16px below 768px): both change where the
  // text wraps, so the box is measured again when its width changes or the window is resized.
  useLayoutEffect(() => {
    const element = inputElement.current;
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
  }, []);

  useLayoutEffect(() => {
    sizer.current?.fit(text);
  }, [text]);

  return { inputElement, setInput };
}
