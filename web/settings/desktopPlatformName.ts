import { isMacPlatform, isWindowsPlatform } from "../foundation";

/** The word before the version, from the browser's platform string. */
export function platformName(mac: boolean, windows: boolean): string {
  if (mac) return "Mac";
  if (windows) return "Windows";
  return "Desktop";
}

export const desktopPlatformName = platformName(isMacPlatform(), isWindowsPlatform());
