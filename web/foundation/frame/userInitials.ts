import type { SessionUser } from "./shell";

/** Up to two upper-cased initials of the name (or, without one, the e-mail); "?" when nothing is left. */
export function userInitials(user: SessionUser): string {
  const source = user.name ?? user.email;
  const pieces = source.split(/[\s@.]+/).filter((piece) => piece !== "");
  const initials = pieces
    .slice(0, 2)
    .map((piece) => String.fromCodePoint(piece.codePointAt(0) ?? 32).toUpperCase())
    .join("");
  return initials === "" ? "?" : initials;
}

/** The name, or the e-mail when there is none. */
export function userLabel(user: SessionUser): string {
  return user.name ?? user.email;
}
