import { appVersion } from "../version";

export const clientHeaderName = "x-vorn-client";

export type ClientPlatform = "macos" | "windows" | "linux" | "desktop";

function navigatorPlatform(): string {
  // eslint-disable-next-line @typescript-eslint/no-deprecated -- the one platform name every engine still gives
  return typeof navigator === "undefined" ? "" : navigator.platform;
}

/** Names the operating system from the browser's platform string. */
export function detectPlatform(platform: string = navigatorPlatform()): ClientPlatform {
  const lower = platform.toLowerCase();
  if (lower.includes("mac")) return "macos";
  if (lower.includes("win")) return "windows";
  if (lower.includes("linux")) return "linux";
  return "desktop";
}

function headerPart(text: string): string {
  const cleaned = text.replace(/[^\x21-\x7e]+/g, "-").slice(0, 64);
  return cleaned === "" ? "?" : cleaned;
}

/** The client header's value: `name/version (platform)`, each part made header-safe and cut to 64 characters. */
export function clientHeaderValue(name: string, version: string, platform: string): string {
  return `${headerPart(name)}/${headerPart(version)} (${headerPart(platform)})`;
}

export const desktopClientHeader = clientHeaderValue("vadivari-desktop", appVersion, detectPlatform());
