// Registers one code session at the service, delivers its changes as numbered updates in the order pushed, and
// fetches what other devices asked of it. Nothing here throws to the screen: a failed request waits for the next poll.
import type {
  CodeMirror,
  CreateCodeMirror,
  MirrorEvent,
  MirrorReceipts,
  MirrorSessionFields,
  MirrorUpdate,
  RemoteCommand,
} from "../screen/codeMirror";
import {
  boundPending,
  cutEvent,
  historyUpdates,
  keptEvents,
  maxQueuedUpdates,
  maxReceipts,
  type QueuedUpdate,
} from "./mirrorUpdates";
import { answerJson, isRecord, servicePath, serviceRequest, type ServiceMethod } from "./serviceRequest";

/** How long after the last answered request the mirror still counts as online. */
export const onlineForMs = 15_000;
/** Acknowledgements sent in one request. */
export const acknowledgedPerRequest = 100;

const sessionsPath = "/api/code/sessions";

type Registration = MirrorSessionFields & { cwd: string; model: string };
type Snapshot = Omit<MirrorUpdate, "events">;

export class CodeSessionMirror implements CodeMirror {
  private sessionId: string | null = null;
  private registration: Registration | null = null;
  private stopped = false;
  private queue: QueuedUpdate[] = [];
  private snapshot: Snapshot = {};
  private recent: MirrorEvent[] = [];
  private initial: MirrorEvent[] = [];
  private readonly toAcknowledge = new Set<string>();
  private readonly handledIds: Set<string>;
  private lastContact = Number.NEGATIVE_INFINITY;
  private registering: Promise<void> | null = null;
  private delivering: Promise<void> | null = null;

  constructor(
    private readonly serverUrl: string,
    private readonly token: string,
    private readonly receipts?: MirrorReceipts,
  ) {
    let kept: string[] = [];
    try {
      kept = receipts?.load() ?? [];
    } catch {
      // Unreadable receipts: the service lists the commands again and the screen handles them again.
    }
    this.handledIds = new Set(kept.slice(-maxReceipts));
  }

  get id(): string | null {
    return this.sessionId;
  }

  get online(): boolean {
    return this.sessionId !== null && Date.now() - this.lastContact < onlineForMs;
  }

  async start(
    cwd: string,
    model: string,
    extra: MirrorSessionFields,
    history: ReadonlyArray<{ role: "user" | "assistant"; text: string }> = [],
  ): Promise<void> {
    const registration: Registration = { cwd, model };
    if (extra.computerId !== undefined) registration.computerId = extra.computerId;
    if (extra.clientSessionId !== undefined) registration.clientSessionId = extra.clientSessionId;
    if (extra.title !== undefined) registration.title = extra.title;
    this.registration = registration;
    const events = history.map((message) => cutEvent({ role: message.role, text: message.text }));
    this.recent = events.slice(-keptEvents);
    this.initial = events;
    await this.connect();
    this.push({ status: "idle", pending: null });
    await this.flush();
  }

  /** Registers the session unless it is registered, stopped or not started; joins a registration under way. */
  connect(): Promise<void> {
    if (this.stopped || this.sessionId !== null || this.registration === null) return Promise.resolve();
    this.registering ??= this.register(this.registration);
    return this.registering;
  }

  push(update: MirrorUpdate): void {
    if (this.stopped) return;
    const queued: QueuedUpdate = { ...update, updateId: crypto.randomUUID() };
    if (update.pending) queued.pending = boundPending(update.pending);
    if (update.events) queued.events = update.events.map(cutEvent);
    for (const [key, value] of Object.entries(queued)) {
      if (key !== "events" && key !== "updateId" && value !== undefined) {
        (this.snapshot as Record<string, unknown>)[key] = value;
      }
    }
    if (queued.events) this.recent = [...this.recent, ...queued.events].slice(-keptEvents);
    this.queue.push(queued);
    if (this.queue.length > maxQueuedUpdates) {
      this.queue = [{ ...this.snapshot, events: [...this.recent], updateId: crypto.randomUUID() }];
    }
    void this.flush();
  }

  /** Delivers the queue, oldest first; joins a delivery under way. */
  flush(): Promise<void> {
    this.delivering ??= this.deliver();
    return this.delivering;
  }

  async poll(): Promise<RemoteCommand[]> {
    try {
      await this.flush();
      const session = this.sessionId;
      if (session === null || this.stopped) return [];
      const commandsPath = `${servicePath(sessionsPath, session)}/commands`;
      if (this.toAcknowledge.size > 0) {
        const ids = [...this.toAcknowledge].slice(0, acknowledgedPerRequest);
        const answer = await this.request("PATCH", commandsPath, { ids });
        if (answer.status === 404) {
          this.forget(session);
          return [];
        }
        if (answer.ok) for (const id of ids) this.toAcknowledge.delete(id);
      }
      const answer = await this.request("GET", `${commandsPath}?delivery=acknowledged`);
      if (answer.status === 404) this.forget(session);
      if (!answer.ok) return [];
      const body = await answerJson(answer);
      const listed = isRecord(body) && Array.isArray(body.commands) ? body.commands : [];
      const fresh: RemoteCommand[] = [];
      for (const command of listed) {
        if (!isRecord(command) || typeof command.id !== "string") continue;
        // Handled before (perhaps before a restart) but not yet acknowledged at the service.
        if (this.handledIds.has(command.id)) this.toAcknowledge.add(command.id);
        else fresh.push(command as unknown as RemoteCommand);
      }
      return fresh;
    } catch {
      return [];
    }
  }

  handled(commandId: string): void {
    this.handledIds.add(commandId);
    for (const oldest of this.handledIds) {
      if (this.handledIds.size <= maxReceipts) break;
      this.handledIds.delete(oldest);
    }
    this.toAcknowledge.add(commandId);
    try {
      this.receipts?.save([...this.handledIds]);
    } catch {
      // Kept in memory: the command is still acknowledged and not handed to the screen again while this runs.
    }
  }

  end(): void {
    this.stopped = true;
    const session = this.sessionId;
    this.sessionId = null;
    this.queue = [];
    if (session !== null) this.remove(session);
  }

  private async register(registration: Registration): Promise<void> {
    try {
      const body = { ...registration, model: this.snapshot.model ?? registration.model };
      const answer = await this.request("POST", sessionsPath, body);
      if (!answer.ok) return;
      const reply = await answerJson(answer);
      if (!isRecord(reply) || typeof reply.id !== "string" || reply.id === "") return;
      if (this.stopped) {
        this.remove(reply.id);
        return;
      }
      this.sessionId = reply.id;
      if (reply.resumed !== true) {
        // The service holds nothing of this session: everything it should know goes again, as one snapshot and
        // the history.
        this.toAcknowledge.clear();
        const history = this.initial.length > 0 ? this.initial : this.recent;
        const newId = () => crypto.randomUUID();
        this.queue = [{ ...this.snapshot, updateId: newId() }, ...historyUpdates(history, newId)];
      }
      this.initial = [];
    } catch {
      // Unreachable or unreadable: the next delivery registers again.
    } finally {
      this.registering = null;
    }
  }

  private async deliver(): Promise<void> {
    try {
      await this.connect();
      while (this.sessionId !== null && !this.stopped && this.queue.length > 0) {
        const session = this.sessionId;
        const update = this.queue[0];
        const answer = await this.request("POST", `${servicePath(sessionsPath, session)}/events`, update);
        if (answer.status === 404) {
          this.forget(session);
          break;
        }
        if (!answer.ok) break;
        // A queue replaced meanwhile (collapsed, or rebuilt by a registration) still holds what was sent.
        if (this.queue[0] === update) this.queue.shift();
      }
    } catch {
      // The update stays first in the queue for the next delivery.
    } finally {
      this.delivering = null;
    }
  }

  private forget(session: string): void {
    if (this.sessionId === session) this.sessionId = null;
  }

  private remove(session: string): void {
    this.request("DELETE", servicePath(sessionsPath, session)).catch(() => undefined);
  }

  private async request(method: ServiceMethod, path: string, body?: unknown): Promise<Response> {
    const answer = await serviceRequest(this.serverUrl, this.token, method, path, body);
    if (answer.ok) this.lastContact = Date.now();
    return answer;
  }
}

/** The mirror a code screen creates for its session. */
export const createCodeSessionMirror: CreateCodeMirror = ({ serverUrl, token, receipts }) =>
  new CodeSessionMirror(serverUrl, token, receipts);
