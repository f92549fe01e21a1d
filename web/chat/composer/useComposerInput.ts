import { useCallback, useEffect, useRef, type Ref } from "react";
import { useBoxSizer } from "../../foundation";
import { hasFinePointer } from "./finePointer";

function assignRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (typeof ref === "function") ref(value);
  else if (ref) (ref as { current: T | null }).current = value;
}

/**
 * The composer's text field: its element, also handed to the caller's ref; the focus when it mounts where a mouse
 * points; its height following the text up to its stylesheet's limit.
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

  useBoxSizer(inputElement, text);

  return { inputElement, setInput };
}
