/** Base64 of the bytes with "+" → "-", "/" → "_" and no trailing "=": 32 bytes give 43 characters. */
export function base64url(bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}
