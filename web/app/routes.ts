/** The paths the desktop shows itself once `navigate` reaches its last test. */
export const internalRoutes: ReadonlySet<string> = new Set([
  "/settings",
  "/help",
  "/library",
  "/profile",
  "/code",
  "/work",
]);

/** The chat routes that show a new chat and refresh the conversation list. */
export const chatRoutes: ReadonlySet<string> = new Set(["/chat", "/work", "/help"]);

const conversationPrefix = "/chat/";

/** The path up to its first "#". */
export function activePathOf(path: string): string {
  const hash = path.indexOf("#");
  return hash < 0 ? path : path.slice(0, hash);
}

/** The text between the first "#" and the next "#" or the end; undefined without a "#". */
export function hashAliasOf(path: string): string | undefined {
  const hash = path.indexOf("#");
  if (hash < 0) return undefined;
  const rest = path.slice(hash + 1);
  const next = rest.indexOf("#");
  return next < 0 ? rest : rest.slice(0, next);
}

/** The conversation id of a "/chat/<id>" route ("#" part included), or null. */
export function conversationIdOf(path: string): string | null {
  return path.startsWith(conversationPrefix) && path.length > conversationPrefix.length
    ? path.slice(conversationPrefix.length)
    : null;
}

export type ChatMode = "chat" | "work" | "help";

/** The chat screen's mode for an active path. */
export function chatModeFor(activePath: string): ChatMode {
  if (activePath === "/work") return "work";
  if (activePath === "/help") return "help";
  return "chat";
}
