import { createContext } from "react";

/**
 * Whether formulas and code below may be typeset now. The thread turns it on as a message nears the view; what
 * was typeset once stays (from the caches) when it is off again. Everywhere else it is on.
 */
export const TypesetContext = createContext(true);
