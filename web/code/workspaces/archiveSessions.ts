// The sessions kept on this computer, sent to the service as archived sessions so other devices can read them.
import { timeoutSignal } from "../../foundation";
import { codeSessionKey, loadCodeSession } from "../codeSessions";
import { errorMessage } from "../errorMessage";
import type { CodeWorkspace } from "../screen/codeScreenTypes";
import { uploadFailedPlainText, uploadFailedText } from "./workspacesTexts";

const maxHistoryText = 20_000;
const uploadTimeoutMs = 8_000;
const archivedModel = "Vorn Orvan 1";

export interface ArchivedEntry {
  role: "user" | "assistant";
  text: string;
}

/** The user's and the model's texts of a kept session's conversation. */
export function archivedHistory(account: string, sessionId: string): ArchivedEntry[] {
  const saved = loadCodeSession(codeSessionKey(account, sessionId));
  if (saved === null) return [];
  return saved.messages.flatMap((message) =>
    (message.role === "user" || message.role === "assistant") && typeof message.content === "string"
      ? [{ role: message.role, text: message.content.slice(0, maxHistoryText) }]
      : [],
  );
}

export interface UploadTarget {
  serverUrl: string;
  token: string;
  account: string;
  computerId: string;
}

/** Sends one kept session; throws an Error with the text the page shows. */
export async function uploadArchivedSession(target: UploadTarget, session: CodeWorkspace): Promise<void> {
  const body = {
    computerId: target.computerId,
    clientSessionId: session.id,
    cwd: session.cwd,
    title: session.title,
    model: archivedModel,
    archived: true,
    history: archivedHistory(target.account, session.id),
  };
  let response: Response;
  try {
    response = await fetch(`${target.serverUrl}/api/code/sessions`, {
      method: "POST",
      headers: { authorization: `Bearer ${target.token}`, "content-type": "application/json" },
      body: JSON.stringify(body),
      signal: timeoutSignal(uploadTimeoutMs),
    });
  } catch (error) {
    throw new Error(errorMessage(error) || uploadFailedPlainText, { cause: error });
  }
  if (!response.ok) throw new Error(uploadFailedText);
}

/**
 * Uploads the sessions not yet sent, one at a time, until the first failure, whose text it answers (null when all
 * went). `wanted` is asked before each step so a run whose inputs changed stops at once.
 */
export async function uploadKeptSessions(
  target: UploadTarget,
  sessions: readonly CodeWorkspace[],
  uploaded: Set<string>,
  wanted: () => boolean,
): Promise<string | null> {
  for (const session of sessions) {
    if (!wanted()) return null;
    if (uploaded.has(session.id)) continue;
    try {
      await uploadArchivedSession(target, session);
    } catch (error) {
      if (!wanted()) return null;
      return errorMessage(error) || uploadFailedPlainText;
    }
    uploaded.add(session.id);
  }
  return null;
}
