import { memo, useEffect, useLayoutEffect, useState } from "react";
import { flushSync } from "react-dom";
import { afterNextPaint } from "../messages/afterNextPaint";
import { FillSteps, type ThreadFillOptions } from "../messages/threadFill";
import { firstPieces, ParagraphPieces, type Piece } from "./longLine";
import { isPrinting } from "./printState";

/** The first pieces at once, then a few more a frame, each step sized from what the one before cost. */
const fill: ThreadFillOptions = { atOnce: 0, first: firstPieces, stepMs: 12, minStep: 1, maxStep: 4, maxSteps: 1 };

const PieceView = memo(function PieceView({ piece }: { piece: Piece }) {
  return (
    <span className="vn-paragraph-piece">
      {piece.lines.flatMap((nodes, index) => (index === 0 ? [nodes] : [<br key={`br${index}`} />, nodes]))}
    </span>
  );
});

/**
 * A paragraph too long to lay out in one frame: one `<p>` (for copying and screen readers) holding its pieces, each
 * a block of its own, so that a change relays only the pieces it touches. Pieces kept from an earlier source are
 * not rendered again; those beyond the first are mounted a step per frame, all at once for printing.
 */
export function LongParagraph({ source }: { source: string }) {
  const [pieces] = useState(() => new ParagraphPieces());
  pieces.update(source);
  const [shown, setShown] = useState(() => (isPrinting() ? Infinity : fill.first));
  // However much came in since the last render, it takes no more new pieces than the first render does.
  const taken = pieces.take(shown === Infinity ? shown : Math.min(shown, pieces.count + firstPieces));
  const rest = !pieces.complete || pieces.count > shown;

  const [steps] = useState(() => new FillSteps(fill.minStep, fill));
  useLayoutEffect(() => {
    if (!rest) {
      steps.stop();
      return;
    }
    // The next step waits for the frame of this one to be painted.
    return afterNextPaint(() => {
      const size = steps.begin(0);
      setShown((count) => count + size);
    });
  }, [shown, rest, steps]);

  useEffect(() => {
    if (!rest) return;
    const showAll = () => {
      flushSync(() => {
        setShown(Infinity);
      });
    };
    window.addEventListener("beforeprint", showAll);
    return () => {
      window.removeEventListener("beforeprint", showAll);
    };
  }, [rest]);

  return (
    // While pieces are still being mounted, what comes in is not news to read out.
    <p className="vn-paragraph" aria-busy={rest ? true : undefined}>
      {taken.map((piece, index) => (
        <PieceView key={index} piece={piece} />
      ))}
    </p>
  );
}
