import type { ApiClient, Conversation, Model, SessionUser } from "../foundation";

/** What the root keeps of GET /api/me. */
export type Me = {
  user: SessionUser;
  /** Passed on only when the answer has it; undefined when absent. */
  reasoningAllowed: unknown;
  visionEnabled: boolean;
  hasPassword: boolean;
  emailVerified: boolean;
};

export type AccountLoad =
  { kind: "unauthorized" } | { kind: "loaded"; me: Me; models: Model[]; conversations: Conversation[] };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Reads the account answer; one without a usable user is a failed load, not a nameless session. */
export function readMe(body: unknown): Me {
  if (!isRecord(body) || !isRecord(body.user) || typeof body.user.email !== "string") {
    throw new Error("Resposta da conta sem utilizador.");
  }
  const name = body.user.name;
  return {
    user: { name: typeof name === "string" ? name : null, email: body.user.email },
    reasoningAllowed: body.reasoningAllowed,
    visionEnabled: Boolean(body.visionEnabled),
    hasPassword: Boolean(body.hasPassword),
    emailVerified: Boolean(body.emailVerified),
  };
}

/**
 * The signed-in account, then its models, then its conversations. A plain request for the account (the token only:
 * no client header, no time-out); the rest through the session's client. Rejects on any other failure.
 */
export async function loadAccount(serverUrl: string, token: string, client: ApiClient): Promise<AccountLoad> {
  const response = await fetch(`${serverUrl}/api/me`, { headers: { authorization: `Bearer ${token}` } });
  if (response.status === 401) {
    response.body?.cancel().catch(() => undefined);
    return { kind: "unauthorized" };
  }
  if (!response.ok) {
    response.body?.cancel().catch(() => undefined);
    throw new Error(`HTTP ${response.status}`);
  }
  const me = readMe(await response.json());
  const models = await client.models();
  const conversations = await client.conversations.list();
  return { kind: "loaded", me, models, conversations };
}
