import { createContext } from "react";

/**
 * Whether formulas and code below are shown typeset. The thread turns it on as a message nears the view; while it
 * is off they are raw, even those typeset before (in the caches). Everywhere else it is on.
 */
export const TypesetContext = createContext(true);
