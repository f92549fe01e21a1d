import { erroDaResposta } from "./errors";
import { readSseEvents, parseJsonSafe, streamChatEvents, streamWorkEvents } from "./eventStreams";
import type {
  Artifact,
  Attachment,
  AuditEntry,
  ChatEvent,
  ChatRequest,
  Conversation,
  ConversationGroup,
  JsonObject,
  LiveCommand,
  LiveMessage,
  Message,
  Model,
  ReplayKeyframe,
  SavedBrowserSession,
  ScheduleRun,
  SearchResults,
  WorkConnector,
  WorkEvent,
  WorkFile,
  WorkPreferences,
  WorkProcessor,
  WorkSchedule,
  WorkTask,
  WorkTaskSessionDetail,
} from "./records";
import { timeoutSignal } from "./timeoutSignal";

/** The request options a member hands to `request`. */
export type RequestOptions = {
  method?: string;
  headers?: HeadersInit;
  body?: BodyInit | null;
  cache?: RequestCache;
  signal?: AbortSignal;
};

/** `work.status` made safe: each flag true only when the service says exactly true. */
export type WorkAvailability = {
  available: boolean;
  sessions: boolean;
  approvalMode: "automatico" | "manual";
  semSite: boolean;
  anexos: boolean;
  sandbox: boolean;
};

/** The result of `send`. */
export type ChatStreamHandle = {
  conversationId: string;
  messageId: string;
  /** The reply's events; leaving the loop closes the stream. */
  events: AsyncGenerator<ChatEvent, void, undefined>;
  /** Cancels the answer's body, for a caller that decides not to read the reply before it started reading. */
  disconnect: () => void;
};

export type SynthesizedSpeech = { audio: ArrayBuffer; format: string; sampleRate: number };

export type ConversationPage = { items: Conversation[]; nextCursor: unknown };

export type ConversationListOptions = { archived?: boolean; search?: string };
export type ConversationPageOptions = { archived?: boolean; limit?: number; cursor?: string };
export type WorkSessionsOptions = { filtro?: string; cursor?: string };
export type TranscribeOptions = { language?: string; prompt?: string };

export const invalidFileText = "Ficheiro inválido.";

const enc = encodeURIComponent;
const workFilesPrefix = "/api/work/files/";

function jsonBody(method: string, body: unknown): RequestOptions {
  return { method, headers: { "content-type": "application/json" }, body: JSON.stringify(body) };
}

/** A query of optional keys in the given order, form-encoded; the path keeps its "?" even with no key. */
function formQuery(entries: Array<[string, string | number | undefined]>): string {
  const params = new URLSearchParams();
  for (const [key, value] of entries) {
    if (value !== undefined && value !== "") params.append(key, String(value));
  }
  return `?${params.toString()}`;
}

function member(answer: unknown, key: string): unknown {
  return typeof answer === "object" && answer !== null ? (answer as Record<string, unknown>)[key] : undefined;
}

function discard(response: Response): void {
  response.body?.cancel().catch(() => undefined);
}

/**
 * A `work.fileBlob` path: "/api/work/files/" and at least one character, no query or fragment, no dot segments
 * (also percent-encoded), no backslash or control character, and still under the prefix once resolved.
 */
export function isWorkFilePath(path: string): boolean {
  if (!/^\/api\/work\/files\/[^?#]+$/.test(path)) return false;
  // eslint-disable-next-line no-control-regex -- a path with control characters is refused
  if (path.includes("..") || /%2e/i.test(path) || path.includes("\\") || /[\u0000-\u001f\u007f]/.test(path)) {
    return false;
  }
  try {
    const base = "http://service.invalid";
    const resolved = new URL(path, base);
    return (
      resolved.origin === base &&
      resolved.pathname.startsWith(workFilesPrefix) &&
      resolved.pathname.length > workFilesPrefix.length
    );
  } catch {
    return false;
  }
}

/** The service client: the transport is a subclass's `request`; every endpoint member is built on it. */
export abstract class ApiClient {
  /** The origin that the model warm-up reports. */
  origemDoAquecimento = "web";

  /** Sends a request for `path` under the service base URL; answers it unread (a 401 rejects). */
  abstract request(path: string, init?: RequestOptions): Promise<Response>;

  /** The answer itself when its status is 200..299; else throws its `ErroDoServidor`. */
  async ensureOk(response: Response): Promise<Response> {
    if (response.ok) return response;
    throw await erroDaResposta(response);
  }

  /** `ensureOk`, then the body parsed as JSON. */
  async json(response: Response): Promise<unknown> {
    return (await this.ensureOk(response)).json() as Promise<unknown>;
  }

  private async getJson(path: string, init: RequestOptions = {}): Promise<unknown> {
    return this.json(await this.request(path, init));
  }

  private async sendJson(method: string, path: string, body: unknown): Promise<unknown> {
    return this.json(await this.request(path, jsonBody(method, body)));
  }

  private async call(path: string, init: RequestOptions): Promise<void> {
    discard(await this.ensureOk(await this.request(path, init)));
  }

  /** JSON, or null for a 404. */
  private async getOrNull(path: string): Promise<unknown> {
    const response = await this.request(path, { cache: "no-store" });
    if (response.status === 404) {
      discard(response);
      return null;
    }
    return this.json(response);
  }

  private async streamBody(path: string, init: RequestOptions): Promise<ReadableStream<Uint8Array>> {
    const response = await this.request(path, init);
    if (!response.ok || !response.body) throw await erroDaResposta(response);
    return response.body;
  }

  // Replies of the chat, files, models, voice and feedback.

  async send(request: ChatRequest): Promise<ChatStreamHandle> {
    const response = await this.request("/api/chat", jsonBody("POST", request));
    const body = response.body;
    if (!response.ok || !body) throw await erroDaResposta(response);
    return {
      conversationId: response.headers.get("x-conversation-id") ?? "",
      messageId: response.headers.get("x-message-id") ?? "",
      events: streamChatEvents(body),
      disconnect: () => {
        body.cancel().catch(() => undefined);
      },
    };
  }

  async *resume(messageId: string, cursor: number | string): AsyncGenerator<ChatEvent, void, undefined> {
    const response = await this.request(`/api/chat/${messageId}/stream?cursor=${cursor}`);
    if (!response.ok || !response.body) {
      discard(response);
      throw new Error(`resume HTTP ${response.status}`);
    }
    yield* streamChatEvents(response.body);
  }

  async stop(messageId: string, spokenText?: string): Promise<void> {
    const body: JsonObject = { messageId };
    if (spokenText !== undefined) body.spokenText = spokenText;
    await this.call("/api/chat/stop", jsonBody("POST", body));
  }

  async warmup({ gatilho }: { gatilho: string }): Promise<void> {
    discard(await this.request("/api/chat/warmup", jsonBody("POST", { origem: this.origemDoAquecimento, gatilho })));
  }

  async file(fileId: string, signal?: AbortSignal): Promise<Blob> {
    // Our own time-out signal: the same TimeoutError as the platform's, worded in Portuguese.
    const response = await this.request(`/api/files/${enc(fileId)}`, { signal: timeoutSignal(30_000, signal) });
    return (await this.ensureOk(response)).blob();
  }

  async upload(file: Blob, conversationId?: string): Promise<Attachment> {
    const form = new FormData();
    form.append("file", file);
    if (conversationId) form.append("conversationId", conversationId);
    return member(await this.getJson("/api/files/upload", { method: "POST", body: form }), "attachment") as Attachment;
  }

  async models(): Promise<Model[]> {
    return member(await this.getJson("/api/models"), "models") as Model[];
  }

  async feedback(rating: JsonObject): Promise<void> {
    await this.sendJson("POST", "/api/feedback", rating);
  }

  readonly voice = {
    transcribe: async (audio: Blob, options: TranscribeOptions = {}): Promise<JsonObject> => {
      const form = new FormData();
      form.append("audio", audio, "clip.wav");
      if (options.language) form.append("language", options.language);
      if (options.prompt) form.append("prompt", options.prompt);
      return (await this.getJson("/api/voice/stt", { method: "POST", body: form })) as JsonObject;
    },
    synthesize: async (text: string, options: JsonObject = {}): Promise<SynthesizedSpeech> => {
      const response = await this.ensureOk(
        await this.request("/api/voice/tts", jsonBody("POST", { text, ...options })),
      );
      const rate = Number(response.headers.get("x-sample-rate") ?? Number.NaN);
      return {
        audio: await response.arrayBuffer(),
        format: response.headers.get("x-audio-format") ?? "wav",
        // A rate that is not a positive number would break playback; the service's default stands in.
        sampleRate: Number.isFinite(rate) && rate > 0 ? rate : 24000,
      };
    },
    voices: async (): Promise<unknown[]> => member(await this.getJson("/api/voice/tts"), "voices") as unknown[],
  };

  // Conversations, groups, sharing and search.

  readonly conversations = {
    list: async (options: ConversationListOptions = {}): Promise<Conversation[]> => {
      const query = formQuery([
        ["archived", options.archived ? "true" : undefined],
        ["search", options.search],
      ]);
      return member(await this.getJson(`/api/conversations${query}`), "conversations") as Conversation[];
    },
    listPage: async (options: ConversationPageOptions = {}): Promise<ConversationPage> => {
      const query = formQuery([
        ["archived", options.archived ? "true" : undefined],
        ["limit", options.limit ?? 60],
        ["cursor", options.cursor],
      ]);
      const answer = await this.getJson(`/api/conversations${query}`);
      return { items: member(answer, "conversations") as Conversation[], nextCursor: member(answer, "nextCursor") };
    },
    get: async (id: string): Promise<{ conversation: Conversation; messages: Message[] }> =>
      (await this.getJson(`/api/conversations/${id}`)) as { conversation: Conversation; messages: Message[] },
    update: async (id: string, patch: JsonObject): Promise<Conversation> =>
      member(await this.sendJson("PATCH", `/api/conversations/${id}`, patch), "conversation") as Conversation,
    remove: async (id: string): Promise<void> => this.call(`/api/conversations/${id}`, { method: "DELETE" }),
    switchBranch: async (id: string, messageId: string): Promise<Message[]> =>
      member(await this.sendJson("POST", `/api/conversations/${id}/leaf`, { messageId }), "messages") as Message[],
    getShare: async (id: string): Promise<JsonObject> =>
      (await this.getJson(`/api/conversations/${id}/share`)) as JsonObject,
    createShare: async (id: string): Promise<JsonObject> =>
      (await this.getJson(`/api/conversations/${id}/share`, { method: "POST" })) as JsonObject,
    revokeShare: async (id: string): Promise<void> => this.call(`/api/conversations/${id}/share`, { method: "DELETE" }),
    searchAll: async (text: string): Promise<SearchResults> =>
      (await this.getJson(`/api/search?q=${enc(text)}`)) as SearchResults,
    listGroups: async (): Promise<ConversationGroup[]> =>
      member(await this.getJson("/api/groups"), "groups") as ConversationGroup[],
    createGroup: async (name: string): Promise<ConversationGroup> =>
      member(await this.sendJson("POST", "/api/groups", { name }), "group") as ConversationGroup,
    updateGroup: async (id: string, patch: JsonObject): Promise<ConversationGroup> =>
      member(await this.sendJson("PATCH", `/api/groups/${id}`, patch), "group") as ConversationGroup,
    removeGroup: async (id: string): Promise<void> => this.call(`/api/groups/${id}`, { method: "DELETE" }),
  };

  // Artifacts.

  readonly artifacts = {
    list: async (): Promise<Artifact[]> => member(await this.getJson("/api/artifacts"), "artifacts") as Artifact[],
    create: async (artifact: JsonObject): Promise<Artifact> =>
      member(await this.sendJson("POST", "/api/artifacts", artifact), "artifact") as Artifact,
    update: async (id: string, patch: JsonObject): Promise<Artifact> =>
      member(await this.sendJson("PATCH", `/api/artifacts/${id}`, patch), "artifact") as Artifact,
    remove: async (id: string): Promise<void> => this.call(`/api/artifacts/${id}`, { method: "DELETE" }),
  };

  // Tasks run by the service.

  /** Task events after `after` (the last event number already held). */
  async *workEvents(
    sessionId: string,
    after: number | string,
    signal?: AbortSignal,
  ): AsyncGenerator<WorkEvent, void, undefined> {
    const init: RequestOptions = { headers: { accept: "text/event-stream" }, cache: "no-store" };
    if (signal) init.signal = signal;
    yield* streamWorkEvents(await this.streamBody(`/api/work/sessions/${enc(sessionId)}/events?after=${after}`, init));
  }

  /** The live view of a task: every JSON object that has a member `t`. */
  async *liveEvents(taskId: string, signal?: AbortSignal): AsyncGenerator<LiveMessage, void, undefined> {
    const init: RequestOptions = { cache: "no-store" };
    if (signal) init.signal = signal;
    for await (const event of readSseEvents(await this.streamBody(`/api/work/tasks/${enc(taskId)}/ao-vivo`, init))) {
      const value = parseJsonSafe(event.data, null);
      if (typeof value === "object" && value !== null && "t" in value) yield value;
    }
  }

  readonly work = {
    create: async (request: JsonObject): Promise<WorkTask> =>
      (await this.sendJson("POST", "/api/work/tasks", { ...request, chat: true })) as WorkTask,
    status: async (): Promise<WorkAvailability> => {
      const answer = await this.getJson("/api/work/tasks", { cache: "no-store" });
      return {
        available: member(answer, "available") === true,
        sessions: member(answer, "sessions") === true,
        approvalMode: member(answer, "approvalMode") === "automatico" ? "automatico" : "manual",
        semSite: member(answer, "semSite") === true,
        anexos: member(answer, "anexos") === true,
        sandbox: member(member(answer, "ferramentas"), "sandbox") === true,
      };
    },
    read: async (taskId: string): Promise<WorkTask | null> =>
      (await this.getOrNull(`/api/work/tasks/${enc(taskId)}`)) as WorkTask | null,
    decide: async (
      taskId: string,
      action: string,
      ticket: string | number | undefined,
      options: { sempre?: boolean } = {},
    ): Promise<void> => {
      const body: JsonObject = { action, ticket };
      if (options.sempre === true) body.sempre = true;
      await this.call(`/api/work/tasks/${enc(taskId)}`, jsonBody("POST", body));
    },
    session: async (sessionId: string, after: number | string = 0): Promise<WorkTaskSessionDetail | null> =>
      (await this.getOrNull(`/api/work/sessions/${enc(sessionId)}?after=${after}`)) as WorkTaskSessionDetail | null,
    events: (sessionId: string, after: number | string, signal?: AbortSignal) =>
      this.workEvents(sessionId, after, signal),
    message: async (sessionId: string, message: JsonObject): Promise<JsonObject> =>
      (await this.sendJson("POST", `/api/work/sessions/${enc(sessionId)}/mensagens`, message)) as JsonObject,
    continue: async (sessionId: string, requestId: string): Promise<JsonObject> =>
      (await this.sendJson("POST", `/api/work/sessions/${enc(sessionId)}/continuar`, { requestId })) as JsonObject,
    setMode: async (sessionId: string, mode: string): Promise<void> =>
      this.call(`/api/work/sessions/${enc(sessionId)}`, jsonBody("PATCH", { modoAprovacao: mode })),
    sessions: async (options: WorkSessionsOptions = {}): Promise<JsonObject> => {
      const query = formQuery([
        ["filtro", options.filtro],
        ["cursor", options.cursor],
      ]);
      return (await this.getJson(`/api/work/sessions${query}`, { cache: "no-store" })) as JsonObject;
    },
    audit: async (sessionId: string): Promise<AuditEntry[]> =>
      member(
        await this.getJson(`/api/work/sessions/${enc(sessionId)}/audit`, { cache: "no-store" }),
        "entradas",
      ) as AuditEntry[],
    files: async (sessionId: string): Promise<WorkFile[]> =>
      member(
        await this.getJson(`/api/work/sessions/${enc(sessionId)}/files`, { cache: "no-store" }),
        "ficheiros",
      ) as WorkFile[],
    fileBlob: async (path: string): Promise<Blob> => {
      if (!isWorkFilePath(path)) throw new Error(invalidFileText);
      return (await this.ensureOk(await this.request(path, { cache: "no-store" }))).blob();
    },
    saveToLibrary: async (fileId: string): Promise<JsonObject> =>
      (await this.getJson(`/api/work/files/${enc(fileId)}/biblioteca`, { method: "POST" })) as JsonObject,
    preferences: async (): Promise<WorkPreferences> =>
      (await this.getJson("/api/work/preferences", { cache: "no-store" })) as WorkPreferences,
    setPreferences: async (patch: JsonObject): Promise<WorkPreferences> =>
      (await this.sendJson("PATCH", "/api/work/preferences", patch)) as WorkPreferences,
    conectores: async (): Promise<WorkConnector[]> =>
      member(await this.getJson("/api/work/conectores", { cache: "no-store" }), "conectores") as WorkConnector[],
    setConectores: async (sessionId: string, conectores: unknown): Promise<void> =>
      this.call(`/api/work/sessions/${enc(sessionId)}`, jsonBody("PATCH", { conectores })),
    agendamentos: {
      listar: async (): Promise<JsonObject> =>
        (await this.getJson("/api/work/schedules", { cache: "no-store" })) as JsonObject,
      criar: async (schedule: JsonObject): Promise<WorkSchedule> =>
        member(await this.sendJson("POST", "/api/work/schedules", schedule), "agendamento") as WorkSchedule,
      atualizar: async (id: string, patch: JsonObject): Promise<WorkSchedule> =>
        member(await this.sendJson("PATCH", `/api/work/schedules/${enc(id)}`, patch), "agendamento") as WorkSchedule,
      apagar: async (id: string): Promise<void> => this.call(`/api/work/schedules/${enc(id)}`, { method: "DELETE" }),
      executar: async (id: string, requestId: string): Promise<ScheduleRun> =>
        member(
          await this.sendJson("POST", `/api/work/schedules/${enc(id)}/run`, { requestId }),
          "execucao",
        ) as ScheduleRun,
      execucoes: async (id: string, cursor?: string): Promise<JsonObject> => {
        const query = cursor ? `?cursor=${enc(cursor)}` : "";
        return (await this.getJson(`/api/work/schedules/${enc(id)}/runs${query}`, { cache: "no-store" })) as JsonObject;
      },
    },
    processor: async (brand: string): Promise<WorkProcessor | null> => {
      const answer = await this.getOrNull(`/api/work/processor?brand=${enc(brand)}`);
      return answer === null ? null : (member(answer, "processor") as WorkProcessor);
    },
  };

  readonly workLive = {
    connect: (taskId: string, signal?: AbortSignal) => this.liveEvents(taskId, signal),
    command: async (taskId: string, command: LiveCommand): Promise<JsonObject> =>
      (await this.sendJson("POST", `/api/work/tasks/${enc(taskId)}/ao-vivo`, command)) as JsonObject,
    keyframes: async (taskId: string): Promise<ReplayKeyframe[]> => {
      const answer = await this.getOrNull(`/api/work/tasks/${enc(taskId)}/replay`);
      return answer === null ? [] : (member(answer, "keyframes") as ReplayKeyframe[]);
    },
    keyframe: async (taskId: string, n: number | string): Promise<Blob> =>
      (
        await this.ensureOk(await this.request(`/api/work/tasks/${enc(taskId)}/replay/${n}`, { cache: "no-store" }))
      ).blob(),
  };

  // Saved browser sessions.

  readonly workSessions = {
    list: async (): Promise<SavedBrowserSession[]> =>
      member(
        await this.getJson("/api/work/saved-sessions", { cache: "no-store" }),
        "sessions",
      ) as SavedBrowserSession[],
    update: async (id: string, enabled: boolean): Promise<void> =>
      this.call(`/api/work/saved-sessions/${enc(id)}`, jsonBody("PATCH", { enabled })),
    remove: async (id: string): Promise<void> => this.call(`/api/work/saved-sessions/${enc(id)}`, { method: "DELETE" }),
  };
}
