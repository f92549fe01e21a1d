import type { PendingLogin } from "./pendingLogin";
import { isLoginProviderId, type LoginProviderId } from "./loginProviders";

/** A provider id, "passkey" or "register"; none (or anything else) is the e-mail sign-in. */
export type LoginMethod = LoginProviderId | "passkey" | "register";

const emailPagePath = "/mobile-auth";

/** The e-mail page's path and query: `client`, `state` and `challenge`, form-encoded in this order. */
function emailPage(pending: PendingLogin): { path: string; query: string } {
  const query = new URLSearchParams([
    ["client", "desktop"],
    ["state", pending.state],
    ["challenge", pending.challenge],
  ]).toString();
  return { path: emailPagePath, query };
}

/** The address of the service's sign-in page to open in the system browser. */
export function loginUrl(serverUrl: string, pending: PendingLogin, method?: string): string {
  const { path, query } = emailPage(pending);
  const from = `${path}?${query}`;
  if (isLoginProviderId(method)) return `${serverUrl}/api/app-auth/${method}?${query}`;
  if (method === "passkey") {
    const passkeyQuery = new URLSearchParams([
      ["from", from],
      ["reauth", "1"],
      ["method", "passkey"],
    ]);
    return `${serverUrl}/login?${passkeyQuery.toString()}`;
  }
  if (method === "register") return `${serverUrl}/register?${new URLSearchParams([["from", from]]).toString()}`;
  return serverUrl + from;
}
