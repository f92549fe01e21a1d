import { useEffect, useRef, type RefObject } from "react";
import { appliedFills } from "./appliedFills";
import { fillSelection } from "./textEdits";

/** Text that another view puts into the composer; `n` tells one request from the next. */
export type ComposerFill = { texto: string; n: number };

/**
 * A fill asked for by the page replaces the text once (no composer applies the same one twice) and, on the next
 * frame, takes the focus with its placeholder selected.
 */
export function useFill(
  preencher: ComposerFill | null,
  setText: (text: string) => void,
  inputElement: RefObject<HTMLTextAreaElement | null>,
): void {
  const frame = useRef<number | null>(null);

  useEffect(
    () => () => {
      if (frame.current !== null) cancelAnimationFrame(frame.current);
    },
    [],
  );

  useEffect(() => {
    if (!preencher || appliedFills.isApplied(preencher.n)) return;
    appliedFills.mark(preencher.n);
    setText(preencher.texto);
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(() => {
      frame.current = null;
      const element = inputElement.current;
      if (!element) return;
      element.focus();
      const { start, end } = fillSelection(element.value);
      element.setSelectionRange(start, end);
    });
  }, [preencher, setText, inputElement]);
}
