import { useContext } from "react";
import { PlatformContext, type Platform } from "./Platform";

/** The adapter of the nearest `PlatformProvider`. */
export function usePlatform(): Platform {
  const adapter = useContext(PlatformContext);
  if (!adapter) throw new Error("usePlatform tem de estar dentro de <PlatformProvider>");
  return adapter;
}
