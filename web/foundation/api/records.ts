// The service's records as far as the API client is concerned. The client passes bodies through as the caller
// builds them and hands answers over without looking into them; the chat (web/chat) and the task views (web/work)
// hold the full records and their validators.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** A JSON object as the service sends it, fields unread. */
export type JsonObject = { [key: string]: unknown };

// Chat records.
export type ChatRequest = JsonObject;
/** One value of a reply stream: any JSON value but null, false, 0 and the empty text. */
export type ChatEvent = Exclude<JsonValue, null | false | 0 | "">;
export type Message = JsonObject;
export type Conversation = JsonObject;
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
