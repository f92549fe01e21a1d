/** The browser's platform string, or the empty text without a navigator. */
function platformString(): string {
  // eslint-disable-next-line @typescript-eslint/no-deprecated -- the one platform name every engine still gives
  return typeof navigator === "undefined" ? "" : navigator.platform;
}

/** A Mac: the system draws its own window buttons. Case as the browser writes it. */
export function isMacPlatform(): boolean {
  return platformString().includes("Mac");
}

/** Windows, where the installer closes and reopens the app by itself. Case as the browser writes it. */
export function isWindowsPlatform(): boolean {
  return platformString().includes("Win");
}
