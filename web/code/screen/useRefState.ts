// A state value whose ref the setter updates at once, for the callbacks that read it before the next render.
import { useCallback, useRef, useState, type RefObject } from "react";

export function useRefState<T>(initial: T | (() => T)): [T, RefObject<T>, (value: T) => void] {
  const [value, setValue] = useState(initial);
  const ref = useRef(value);
  const set = useCallback((next: T) => {
    ref.current = next;
    setValue(() => next);
  }, []);
  return [value, ref, set];
}
