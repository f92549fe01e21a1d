import { useCallback, useEffect, useLayoutEffect, useRef, type Ref } from "react";
import { hasFinePointer } from "./finePointer";

const maxInputHeight = 200;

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

  useLayoutEffect(() => {
    const element = inputElement.current;
    if (!element) return;
    element.style.height = "auto";
    element.style.height = `${Math.min(element.scrollHeight, maxInputHeight)}px`;
  }, [text]);

  return { inputElement, setInput };
}
