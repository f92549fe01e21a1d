import type { ReactNode } from "react";
import { PlatformContext, type Platform } from "./Platform";

export function PlatformProvider({ adapter, children }: { adapter: Platform; children?: ReactNode }) {
  return <PlatformContext.Provider value={adapter}>{children}</PlatformContext.Provider>;
}
