import { memo, useContext } from "react";
import { katexLibrary } from "./katexLibrary";
import { useLazyLibrary } from "./lazyLibrary";
import { TypesetContext } from "./typesetContext";
import { typesetMath, typesetMathCached } from "./typesetMath";
import { TypesetTurnsContext } from "./typesetTurns";
import { useTypesetTurn } from "./useTypesetTurn";

export type MathViewProps = { tex: string; bloco?: boolean; aEscrever?: boolean };

function mathElement(tex: string, bloco: boolean, html: string | null) {
  const className = bloco ? "vn-math vn-math-bloco" : "vn-math";
  if (html === null) {
    // An inline formula waits as one element, the same span that takes the typeset output; a display one keeps its
    // block frame around the raw text.
    if (!bloco) return <span className="vn-math vn-math-cru">{tex}</span>;
    return (
      <span className={className}>
        <code className="vn-math-cru">{tex}</code>
      </span>
    );
  }
  // KaTeX's own output with trust off: the one HTML the renderer inserts besides highlighted code.
  return <span className={className} dangerouslySetInnerHTML={{ __html: html }} />;
}

/**
 * One formula, typeset by KaTeX once it is loaded; raw while it loads, while it is being written, on failure, and
 * in a message far from the view until it nears it. A formula keeps no state of its own but while it waits for
 * KaTeX or for its turn to be typeset.
 */
export const MathView = memo(function MathView({ tex, bloco = false, aEscrever = false }: MathViewProps) {
  const near = useContext(TypesetContext);
  const turns = useContext(TypesetTurnsContext);
  const katex = katexLibrary.current();
  if (katex !== null) {
    // Far from the view it stays raw, even when typeset before: a typeset formula is some ten positioned elements,
    // and every paint beside the thread walks them all. The view nearing renders it again.
    if (aEscrever || !near) return mathElement(tex, bloco, null);
    const cached = typesetMathCached(tex, bloco);
    if (cached !== undefined) return mathElement(tex, bloco, cached);
    if (turns === null) return mathElement(tex, bloco, typesetMath(katex, tex, bloco));
  }
  return <WaitingMath tex={tex} bloco={bloco} aEscrever={aEscrever} />;
});

function WaitingMath({ tex, bloco, aEscrever }: Required<MathViewProps>) {
  const katex = useLazyLibrary(katexLibrary, true);
  const near = useContext(TypesetContext);
  const ready = katex !== null && !aEscrever && near;
  const cached = ready ? typesetMathCached(tex, bloco) : undefined;
  // Typesetting waits for the formula's turn; what was typeset once is shown at once.
  const turn = useTypesetTurn(ready && cached === undefined);
  let html: string | null = null;
  if (ready) html = cached !== undefined ? cached : turn ? typesetMath(katex, tex, bloco) : null;
  return mathElement(tex, bloco, html);
}
