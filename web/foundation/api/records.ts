// The service's records as far as the API client is concerned. The client passes bodies through as the caller
// builds them and hands answers over without looking into them; the chat (web/chat) and the task views (web/work)
// hold the full records and their validators. A message and a conversation are typed here, once, for every layer.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** A JSON object as the service sends it, fields unread. */
export type JsonObject = { [key: string]: unknown };

// Chat records.
export type ChatRequest = JsonObject;
/** One value of a reply stream: any JSON value but null, false, 0 and the empty text. */
export type ChatEvent = Exclude<JsonValue, null | false | 0 | "">;

export type MessageRole = "user" | "assistant";
export type MessageStatus = "complete" | "streaming" | "stopped" | "error";

export type TextPart = { type: "text"; text: string; workTaskId?: string };
export type ImageSource = { kind: "file"; fileId: string } | { kind: "base64"; data: string };
export type ImagePart = {
  type: "image";
  mediaType: string;
  source: ImageSource;
  /** "transparent" marks a generated image without background. */
  generation?: { background?: string };
};
export type FilePart = { type: "file"; fileId: string; fileName: string; mediaType: string; documentId?: string };
export type CitationPart = {
  type: "citation";
  /** Absent for a citation of an uploaded document. */
  url?: string;
  title: string;
  excerpt: string;
  chunkId: string;
  page?: number | null;
  /** The number shown in brackets. */
  index: number;
};
export type MessagePart = TextPart | ImagePart | FilePart | CitationPart;

export type Message = {
  id: string;
  /** Empty while a new conversation has no id yet. */
  conversationId: string;
  parentId: string | null;
  role: MessageRole;
  content: MessagePart[];
  text: string;
  model: string | null;
  status: MessageStatus;
  inputTokens: number;
  outputTokens: number;
  costUsd: number;
  error: string | null;
  generationMs?: number | null;
  createdAt: string;
  siblingIndex?: number;
  siblingCount?: number;
  siblingIds?: string[];
};

export type Conversation = {
  id: string;
  title: string;
  pinned: boolean;
  groupId: string | null;
  lastMessageAt: string | null;
};

export type ConversationGroup = JsonObject;
export type Attachment = JsonObject;
export type Model = JsonObject;
export type SearchResults = JsonObject;
export type Artifact = JsonObject;

// Records of the tasks run by the service.
export type WorkTask = JsonObject;
export type WorkTaskSessionDetail = JsonObject;
/** A task event: the client checks these three fields; every other one passes through unread. */
export type WorkEvent = { seq: number; tipo: string; em: string; [key: string]: unknown };
/** One value of the live-view stream: an object with a member `t`. */
export type LiveMessage = { t: unknown; [key: string]: unknown };
export type LiveCommand = JsonObject;
export type ReplayKeyframe = JsonObject;
/** `url` is "/api/work/files/" followed by the file's id. */
export type WorkFile = JsonObject & { url?: string };
export type AuditEntry = JsonObject;
export type WorkConnector = JsonObject;
export type WorkSchedule = JsonObject;
export type ScheduleRun = JsonObject;
export type WorkProcessor = JsonObject;
export type WorkPreferences = JsonObject;
export type SavedBrowserSession = JsonObject;
