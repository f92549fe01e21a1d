import { SseParser, clientHeaderName, maxEventLineLength } from "../foundation";
import type { AgentMessage, AgentTool, ToolCall, TurnChunk, TurnModel, TurnRequest } from "./agentTypes";
import {
  cancelledWaitText,
  networkFailureText,
  omittedImagesText,
  streamBrokenText,
  streamErrorFallbackText,
  turnHttpErrorText,
  turnSessionExpiredText,
} from "./agentTexts";
import { errorMessage } from "./errorMessage";

export type CodeBrand = "zell" | "orvan" | "tiska";
export type CodeEffort = "low" | "medium" | "high" | "max";

export interface CodeTurnClientOptions {
  baseUrl: string;
  token: string;
  brand: CodeBrand;
  effort?: CodeEffort;
  maxTokens?: number;
  /** Value of the client header; the header is left out without it. */
  client?: string;
}

/** Concurrency refusals retried per turn before the refusal counts as a failure. */
export const maxConcurrencyRetries = 6;

const defaultRetryMs = 5_000;
const minRetryMs = 250;
const maxRetryMs = 30_000;

type WireToolCall = { id: string; type: "function"; function: { name: string; arguments: string } };
type WireMessage =
  | { role: "system" | "user"; content: string }
  | { role: "assistant"; content: string; tool_calls?: WireToolCall[] }
  | { role: "tool"; tool_call_id: string; content: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The id of a call the service sent without one: the same argument text always gives the same id. */
export function toolCallIdFor(argumentText: string): string {
  let hash = 0;
  for (let i = 0; i < argumentText.length; i++) hash = (Math.imul(hash, 31) + argumentText.charCodeAt(i)) | 0;
  return `call_${Math.abs(hash).toString(36)}`;
}

/** The parsed arguments of a call: an object or an array, else an empty object. */
export function parseToolArgs(text: string): Record<string, unknown> | unknown[] {
  try {
    const value: unknown = JSON.parse(text === "" ? "{}" : text);
    return typeof value === "object" && value !== null ? (value as Record<string, unknown> | unknown[]) : {};
  } catch {
    return {};
  }
}

/** How long to wait before retrying a concurrency refusal, from its `retry-after` header. */
export function retryDelayMs(retryAfter: string | null, now: number = Date.now()): number {
  const text = retryAfter?.trim() ?? "";
  let ms: number;
  if (text === "") ms = defaultRetryMs;
  else if (!Number.isNaN(Number(text))) ms = Number(text) * 1000;
  else ms = Date.parse(text) - now;
  if (!Number.isFinite(ms)) ms = defaultRetryMs;
  return Math.min(maxRetryMs, Math.max(minRetryMs, ms));
}

function abortReason(signal: AbortSignal): Error {
  return (signal.reason as Error | undefined) ?? new DOMException(cancelledWaitText, "AbortError");
}

function waitOrAbort(ms: number, signal: AbortSignal): Promise<void> {
  if (signal.aborted) return Promise.reject(abortReason(signal));
  return new Promise((resolve, reject) => {
    const onAbort = () => {
      clearTimeout(timer);
      reject(abortReason(signal));
    };
    const timer = setTimeout(() => {
      signal.removeEventListener("abort", onAbort);
      resolve();
    }, ms);
    signal.addEventListener("abort", onAbort, { once: true });
  });
}

function wireMessage(message: AgentMessage): WireMessage {
  switch (message.role) {
    case "user":
      return { role: "user", content: message.content };
    case "tool": {
      const images = message.images?.length ?? 0;
      const content = images > 0 ? `${message.content}\n${omittedImagesText(images)}` : message.content;
      return { role: "tool", tool_call_id: message.toolCallId, content };
    }
    case "assistant": {
      const wire: WireMessage = { role: "assistant", content: message.content };
      if (message.toolCalls && message.toolCalls.length > 0) {
        wire.tool_calls = message.toolCalls.map((call) => ({
          id: call.id,
          type: "function",
          function: { name: call.name, arguments: JSON.stringify((call.args as ToolCall["args"] | undefined) ?? {}) },
        }));
      }
      return wire;
    }
  }
}

/** The wire messages of one turn: the system text first when there is one. */
export function wireMessages(system: string | undefined, messages: readonly AgentMessage[]): WireMessage[] {
  const wire: WireMessage[] = system ? [{ role: "system", content: system }] : [];
  for (const message of messages) wire.push(wireMessage(message));
  return wire;
}

function serverMessage(text: string): string | undefined {
  try {
    const value: unknown = JSON.parse(text);
    if (!isRecord(value) || !isRecord(value.error)) return undefined;
    const message = value.error.message;
    return typeof message === "string" && message !== "" ? message : undefined;
  } catch {
    return undefined;
  }
}

function serverCode(text: string): unknown {
  try {
    const value: unknown = JSON.parse(text);
    return isRecord(value) && isRecord(value.error) ? value.error.code : undefined;
  } catch {
    return undefined;
  }
}

type CallBuilder = { id: string; name: string; args: string };

/**
 * Asks the service for one model turn and reads the streamed answer. Keeps nothing between turns but its options.
 */
export class CodeTurnClient implements TurnModel {
  readonly baseUrl: string;
  readonly token: string;
  readonly brand: CodeBrand;
  readonly effort: CodeEffort | undefined;
  readonly maxTokens: number;
  readonly client: string | undefined;

  constructor(options: CodeTurnClientOptions) {
    this.baseUrl = options.baseUrl.endsWith("/") ? options.baseUrl.slice(0, -1) : options.baseUrl;
    this.token = options.token;
    this.brand = options.brand;
    this.effort = options.effort;
    this.maxTokens = options.maxTokens ?? 4096;
    this.client = options.client;
  }

  /** The request body, keys in the service's order. */
  requestBody(system: string | undefined, messages: readonly AgentMessage[], tools: readonly AgentTool[]): string {
    const body: Record<string, unknown> = { brand: this.brand, messages: wireMessages(system, messages) };
    if (tools.length > 0) {
      body.tools = tools.map((tool) => ({
        type: "function",
        function: { name: tool.name, description: tool.description, parameters: tool.parameters },
      }));
    }
    body.stream = true;
    body.max_tokens = this.maxTokens;
    if (this.effort !== undefined) body.effort = this.effort;
    return JSON.stringify(body);
  }

  async *turn({ system, messages, tools, signal }: TurnRequest): AsyncGenerator<TurnChunk> {
    const response = await this.send(this.requestBody(system, messages, tools), signal);
    yield* this.read(response, signal);
  }

  private async send(body: string, signal: AbortSignal): Promise<Response & { body: ReadableStream<Uint8Array> }> {
    const headers: Record<string, string> = {
      "content-type": "application/json",
      authorization: `Bearer ${this.token}`,
    };
    if (this.client !== undefined) headers[clientHeaderName] = this.client;
    for (let retries = 0; ; retries++) {
      let response: Response;
      try {
        response = await fetch(`${this.baseUrl}/api/code/turn`, { method: "POST", headers, body, signal });
      } catch (error) {
        if (signal.aborted) throw error;
        throw new Error(networkFailureText(errorMessage(error)), { cause: error });
      }
      if (response.ok && response.body) return response as Response & { body: ReadableStream<Uint8Array> };
      let text = "";
      try {
        text = await response.text();
      } catch {
        // An unreadable failure body counts as empty.
      }
      if (response.status === 429 && serverCode(text) === "plan_concurrency" && retries < maxConcurrencyRetries) {
        await waitOrAbort(retryDelayMs(response.headers.get("retry-after")), signal);
        continue;
      }
      if (response.status === 401) throw new Error(turnSessionExpiredText);
      throw new Error(serverMessage(text) ?? turnHttpErrorText(response.status));
    }
  }

  private async *read(response: { body: ReadableStream<Uint8Array> }, signal: AbortSignal): AsyncGenerator<TurnChunk> {
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    const parser = new SseParser({ cadaLinha: true, maxLineLength: maxEventLineLength });
    // A Map keeps the order in which each index first appeared.
    const builders = new Map<number, CallBuilder>();
    try {
      for (;;) {
        let chunk: ReadableStreamReadResult<Uint8Array>;
        try {
          chunk = await reader.read();
        } catch (error) {
          if (signal.aborted) throw error;
          throw new Error(streamBrokenText, { cause: error });
        }
        if (chunk.done) break;
        for (const event of parser.push(decoder.decode(chunk.value, { stream: true }))) {
          yield* chunksOf(event.data, builders);
        }
      }
      for (const event of [...parser.push(decoder.decode()), ...parser.end()]) yield* chunksOf(event.data, builders);
    } finally {
      try {
        reader.cancel().catch(() => undefined);
      } catch {
        // The reader may already be released.
      }
    }
    for (const builder of builders.values()) {
      if (builder.name === "") continue;
      const call: ToolCall = {
        id: builder.id === "" ? toolCallIdFor(builder.args) : builder.id,
        name: builder.name,
        args: parseToolArgs(builder.args),
      };
      yield { type: "tool-call", call };
    }
  }
}

function* chunksOf(data: string, builders: Map<number, CallBuilder>): Generator<TurnChunk> {
  const text = data.trim();
  if (text === "" || text === "[DONE]") return;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return;
  }
  if (!isRecord(value)) return;
  if (value.error !== undefined && value.error !== null) {
    const message = isRecord(value.error) ? value.error.message : undefined;
    throw new Error(typeof message === "string" && message !== "" ? message : streamErrorFallbackText);
  }
  if (isRecord(value.usage)) {
    const { prompt_tokens: input, completion_tokens: output } = value.usage;
    yield {
      type: "usage",
      inputTokens: typeof input === "number" ? input : 0,
      outputTokens: typeof output === "number" ? output : 0,
    };
  }
  const choice: unknown = Array.isArray(value.choices) ? value.choices[0] : undefined;
  const delta = isRecord(choice) && isRecord(choice.delta) ? choice.delta : undefined;
  if (!delta) return;
  if (typeof delta.content === "string" && delta.content !== "") yield { type: "text", text: delta.content };
  if (!Array.isArray(delta.tool_calls)) return;
  for (const piece of delta.tool_calls as unknown[]) {
    if (!isRecord(piece)) continue;
    const index = typeof piece.index === "number" ? piece.index : 0;
    let builder = builders.get(index);
    if (!builder) {
      builder = { id: "", name: "", args: "" };
      builders.set(index, builder);
    }
    if (typeof piece.id === "string" && piece.id !== "") builder.id = piece.id;
    const fn = isRecord(piece.function) ? piece.function : undefined;
    if (typeof fn?.name === "string") builder.name += fn.name;
    if (typeof fn?.arguments === "string") builder.args += fn.arguments;
  }
}
