import { createContext } from "react";

/** Hands out turns to typeset one formula or highlight one code block; `add` answers the function that withdraws. */
export type TypesetTurns = { add: (piece: () => void) => () => void };

/**
 * The turns of a message that scrolling brought near: each formula and code block not typeset yet waits for its
 * own, so that scrolling never pays for it. Without turns (the first frame, the reply being written, printing,
 * everywhere outside the thread) everything is typeset at once.
 */
export const TypesetTurnsContext = createContext<TypesetTurns | null>(null);
