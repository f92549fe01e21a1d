import type { ChatEvent, CitationPart, MessagePart, ModelAlternative, Usage } from "./records";

// The service's stream events arrive as loose JSON; only well-formed events of known types reach the store.

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function finite(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}

function usageOf(value: unknown): Usage | undefined {
  if (!isObject(value)) return undefined;
  return { inputTokens: finite(value.inputTokens) ?? 0, outputTokens: finite(value.outputTokens) ?? 0 };
}

function alternativeOf(value: unknown): ModelAlternative | undefined {
  if (!isObject(value) || typeof value.spec !== "string" || typeof value.label !== "string") return undefined;
  return { spec: value.spec, label: value.label };
}

function withOptional<T extends object>(target: T, key: string, value: unknown): T {
  if (value !== undefined) (target as Loose)[key] = value;
  return target;
}

/** The event a stream value stands for, or null for values to ignore (unknown types, malformed fields). */
export function parseChatEvent(value: unknown): ChatEvent | null {
  if (!isObject(value)) return null;
  switch (value.type) {
    case "delta":
      return typeof value.text === "string" ? { type: "delta", text: value.text } : null;
    case "status": {
      if (typeof value.text !== "string") return null;
      const event: ChatEvent = { type: "status", text: value.text };
      withOptional(event, "fase", typeof value.fase === "string" ? value.fase : undefined);
      withOptional(event, "decorridoMs", finite(value.decorridoMs));
      return withOptional(event, "alternativa", alternativeOf(value.alternativa));
    }
    case "citations":
      if (!Array.isArray(value.citations)) return null;
      return {
        type: "citations",
        citations: value.citations
          .filter(isObject)
          .map((citation) => ({ ...citation, type: "citation" }) as CitationPart),
      };
    case "tool-call":
      return typeof value.name === "string" ? { type: "tool-call", name: value.name } : null;
    case "tool-result":
      return { type: "tool-result" };
    case "done": {
      const event: ChatEvent = { type: "done", reason: typeof value.reason === "string" ? value.reason : "" };
      withOptional(event, "usage", usageOf(value.usage));
      withOptional(event, "generationMs", finite(value.generationMs));
      withOptional(event, "model", typeof value.model === "string" ? value.model : undefined);
      return withOptional(
        event,
        "content",
        Array.isArray(value.content) ? (value.content.filter(isObject) as MessagePart[]) : undefined,
      );
    }
    case "error": {
      // An error event always ends the reply, even when it carries no usable text.
      const message =
        typeof value.message === "string" && value.message.trim() !== "" ? value.message : "erro de ligação";
      return withOptional<ChatEvent>({ type: "error", message }, "generationMs", finite(value.generationMs));
    }
    default:
      return null;
  }
}

/** The tool line of a "tool-call": "server · tool name" for the mcp__ form, else the name with blanks. */
export function toolLabel(name: string): string {
  const blanks = (text: string) => text.replace(/[_-]/g, " ");
  const match = /^mcp__([^_]+)__(.+)$/.exec(name);
  if (match) return `${match[1]} · ${blanks(match[2] ?? "")}`;
  return blanks(name);
}
