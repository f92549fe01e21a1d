// Announces this computer and the projects it offers, and answers the service's requests to open or resume a
// session here. Each request gets one reply, kept and sent again whenever the service lists the request again, so a
// request is never opened twice.
import { errorMessage } from "../errorMessage";
import { openFailedText, presenceOfflineText, presenceRefusedText, projectGoneText } from "./mirrorTexts";
import { answerJson, isRecord, servicePath, serviceRequest, type ServiceMethod } from "./serviceRequest";

export interface ComputerIdentity {
  name: string;
  platform: string;
  clientId: string;
}

/** A folder other devices may open a session in; its id is its path. */
export interface PresenceProject {
  id: string;
  path: string;
  name: string;
}

export interface SessionOpenRequest {
  id: string;
  projectId: string;
  clientSessionId: string;
  resume: boolean;
}

/** Opens the session and answers the mirror's session id, or throws with a text for the user. */
export type OpenSession = (request: SessionOpenRequest, computerId: string) => Promise<string>;

export type PresenceReply = { sessionId: string } | { error: string };

export const replyErrorChars = 300;
export const keptReplies = 500;

const computersPath = "/api/code/computers";

/** The request as the workspace needs it, or null when it has no id to answer. */
function openRequest(value: unknown): { request: SessionOpenRequest; complete: boolean } | null {
  if (!isRecord(value) || typeof value.id !== "string") return null;
  const projectId = typeof value.projectId === "string" ? value.projectId : "";
  const clientSessionId = typeof value.clientSessionId === "string" ? value.clientSessionId : "";
  return {
    request: { id: value.id, projectId, clientSessionId, resume: value.resume === true },
    complete: clientSessionId !== "",
  };
}

async function refusalText(answer: Response): Promise<string> {
  const body = await answerJson(answer);
  return isRecord(body) && typeof body.error === "string" ? body.error : presenceRefusedText;
}

export class ComputerPresence {
  private computerId: string | null = null;
  private isOnline = false;
  private lastError: string | null = null;
  private busy = false;
  private readonly completed = new Map<string, PresenceReply>();

  constructor(
    private readonly serverUrl: string,
    private readonly token: string,
    private readonly identity: ComputerIdentity,
  ) {}

  get id(): string | null {
    return this.computerId;
  }

  get online(): boolean {
    return this.isOnline;
  }

  get error(): string | null {
    return this.lastError;
  }

  /** Announces the computer and answers the open requests; does nothing while an earlier poll runs. */
  async poll(projects: readonly PresenceProject[], openSession: OpenSession): Promise<void> {
    if (this.busy) return;
    this.busy = true;
    try {
      const { name, platform, clientId } = this.identity;
      const answer = await this.request("POST", computersPath, { name, platform, clientId, projects });
      const body = await answerJson(answer);
      if (!isRecord(body) || typeof body.id !== "string" || body.id === "") throw new Error(presenceRefusedText);
      const computerId = body.id;
      this.computerId = computerId;
      this.isOnline = true;
      this.lastError = null;
      const offered = new Set(projects.map((project) => project.id));
      const requests = Array.isArray(body.requests) ? body.requests : [];
      for (const listed of requests) {
        const parsed = openRequest(listed);
        if (!parsed) continue;
        const { request } = parsed;
        let reply = this.completed.get(request.id);
        if (!reply) {
          reply = !offered.has(request.projectId)
            ? { error: projectGoneText }
            : parsed.complete
              ? await this.open(request, computerId, openSession)
              : { error: openFailedText };
          this.completed.set(request.id, reply);
        }
        await this.request("PATCH", servicePath(computersPath, computerId), { requestId: request.id, ...reply });
        for (const oldest of this.completed.keys()) {
          if (this.completed.size <= keptReplies) break;
          this.completed.delete(oldest);
        }
      }
    } catch (error) {
      this.isOnline = false;
      this.lastError = errorMessage(error) || presenceOfflineText;
    } finally {
      this.busy = false;
    }
  }

  private async open(request: SessionOpenRequest, computerId: string, openSession: OpenSession) {
    try {
      return { sessionId: await openSession(request, computerId) };
    } catch (error) {
      return { error: (errorMessage(error) || openFailedText).slice(0, replyErrorChars) };
    }
  }

  /** The answer when its status is a success; otherwise throws with the service's own text. */
  private async request(method: ServiceMethod, path: string, body: unknown): Promise<Response> {
    const answer = await serviceRequest(this.serverUrl, this.token, method, path, body);
    if (!answer.ok) throw new Error(await refusalText(answer));
    return answer;
  }
}
