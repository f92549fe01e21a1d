import { useContext } from "react";
import { PlatformContext, type Platform } from "./Platform";

/** The adapter, or null where no `PlatformProvider` is mounted. */
export function useOptionalPlatform(): Platform | null {
  return useContext(PlatformContext);
}
