import { createContext } from "react";
import type { NearView } from "./nearView";

/** The thread's `NearView`; outside a thread there is none and everything counts as near. */
export const NearViewContext = createContext<NearView | null>(null);
