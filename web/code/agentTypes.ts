// The records shared by the model-turn client, the agent loop and the tools.

/** One tool call of a model turn; `args` is always a JSON object or array. */
export interface ToolCall {
  id: string;
  name: string;
  args: Record<string, unknown> | unknown[];
}

export type TurnChunk =
  | { type: "text"; text: string }
  | { type: "usage"; inputTokens: number; outputTokens: number }
  | { type: "tool-call"; call: ToolCall };

export interface ToolImage {
  mimeType: string;
  data: string;
}

export type AgentMessage =
  | { role: "user"; content: string }
  | { role: "assistant"; content: string; toolCalls?: ToolCall[] }
  | { role: "tool"; toolCallId: string; content: string; isError?: true; images?: ToolImage[] };

/** One proposed file change; `caminho` is relative to the project with "/" separators ("." for the folder). */
export interface FilePatch {
  caminho: string;
  antes: string;
  depois: string;
}

/** What a tool asks the user to allow. */
export interface ConfirmRequest {
  kind: "bash" | "write" | "edit" | "fetch";
  summary: string;
  detail?: string;
  patch?: FilePatch;
}

export interface ToolContext {
  /** The project folder; empty when the caller has none. */
  cwd: string;
  signal: AbortSignal;
  /** Settled by the screen: true when the user allowed the request. */
  confirm: (request: ConfirmRequest) => Promise<boolean>;
  /** Replaces the label of the running tool's line in the caller's transcript. */
  report?: (label: string) => void;
}

export interface ToolResult {
  output: string;
  isError?: boolean;
  images?: ToolImage[];
}

export interface AgentTool {
  name: string;
  description: string;
  /** A JSON Schema object describing the arguments. */
  parameters: Record<string, unknown>;
  readOnly: boolean;
  run: (args: Record<string, unknown>, ctx: ToolContext) => Promise<ToolResult>;
}

export type AgentEvent =
  | { type: "assistant-text"; text: string }
  | { type: "usage"; inputTokens: number; outputTokens: number }
  | { type: "tool-start"; call: ToolCall; readOnly: boolean }
  | { type: "tool-end"; callId: string; result: ToolResult }
  | { type: "turn-end" }
  | { type: "error"; message: string }
  | { type: "aborted" };

export interface TurnRequest {
  system?: string;
  messages: readonly AgentMessage[];
  tools: readonly AgentTool[];
  signal: AbortSignal;
}

/** What the loop needs of a model: normally a `CodeTurnClient`. */
export interface TurnModel {
  turn: (request: TurnRequest) => AsyncIterable<TurnChunk>;
}

export interface AgentRunOptions {
  model: TurnModel;
  tools: readonly AgentTool[];
  system: string;
  /** Extended in place, so the caller keeps the whole conversation. */
  messages: AgentMessage[];
  ctx: ToolContext;
  maxSteps?: number;
}
