import { memo, useContext } from "react";
import { katexLibrary } from "./katexLibrary";
import { useLazyLibrary } from "./lazyLibrary";
import { TypesetContext } from "./typesetContext";
import { typesetMath, typesetMathCached } from "./typesetMath";
import { useTypesetTurn } from "./useTypesetTurn";

export type MathViewProps = { tex: string; bloco?: boolean; aEscrever?: boolean };

/**
 * One formula, typeset by KaTeX once it is loaded; raw while it loads, while it is being written, on failure, and
 * in a message far from the view until it nears it.
 */
export const MathView = memo(function MathView({ tex, bloco = false, aEscrever = false }: MathViewProps) {
  const katex = useLazyLibrary(katexLibrary, true);
  const near = useContext(TypesetContext);
  const ready = katex !== null && !aEscrever;
  const cached = ready ? typesetMathCached(tex, bloco) : undefined;
  // Typesetting waits for the formula's turn; what was typeset once is shown at once.
  const turn = useTypesetTurn(near && ready && cached === undefined);
  let html: string | null = null;
  if (ready) html = cached !== undefined ? cached : near && turn ? typesetMath(katex, tex, bloco) : null;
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
});
