import { useEffect, useRef, type RefObject } from "react";
import { appliedFills } from "./appliedFills";
import { fillSelection } from "./textEdits";

/** Text that another view puts into the composer; `n` tells one request from the next. */
export type ComposerFill = { texto: string; n: number };

const maxWaitFrames = 30;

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
    const texto = preencher.texto;
    const select = (framesLeft: number) => {
      frame.current = requestAnimationFrame(() => {
        frame.current = null;
        const element = inputElement.current;
        if (!element) return;
        // Under load the frame can come before the field holds the text; selecting then would select nothing.
        if (element.value !== texto && framesLeft > 0) {
          select(framesLeft - 1);
          return;
        }
        element.focus();
        const { start, end } = fillSelection(element.value);
        element.setSelectionRange(start, end);
      });
    };
    if (frame.current !== null) cancelAnimationFrame(frame.current);
    select(maxWaitFrames);
  }, [preencher, setText, inputElement]);
}
