import type {
  AgentEvent,
  AgentMessage,
  AgentRunOptions,
  AgentTool,
  ToolCall,
  ToolContext,
  ToolResult,
} from "./agentTypes";
import { cancelledByUserText, stepLimitText, toolFailedText, unknownToolText } from "./agentTexts";
import { errorMessage } from "./errorMessage";

export const defaultMaxSteps = 30;

/** Runs one tool call; a throwing tool becomes an error result. */
export async function runTool(tool: AgentTool, call: ToolCall, ctx: ToolContext): Promise<ToolResult> {
  try {
    return await tool.run(call.args as Record<string, unknown>, ctx);
  } catch (error) {
    return { output: toolFailedText(errorMessage(error)), isError: true };
  }
}

function toolMessage(callId: string, result: ToolResult): AgentMessage {
  const message: AgentMessage = { role: "tool", toolCallId: callId, content: result.output };
  if (result.isError) message.isError = true;
  if (result.images && result.images.length > 0) message.images = result.images;
  return message;
}

/**
 * Alternates model turns and tool runs over `messages`, which it extends in place. Ends with exactly one of
 * turn-end, error and aborted; every tool call in the conversation is followed by exactly one tool message, and a
 * failed turn leaves no assistant message. Never throws.
 */
export async function* runAgent(options: AgentRunOptions): AsyncGenerator<AgentEvent> {
  const { model, tools, system, messages, ctx } = options;
  const maxSteps = options.maxSteps ?? defaultMaxSteps;
  // Read afresh each time: a tool or the caller may abort while the loop waits.
  const aborted = () => ctx.signal.aborted;
  const byName = new Map<string, AgentTool>();
  for (const tool of tools) byName.set(tool.name, tool);

  for (let step = 0; step < maxSteps; step++) {
    if (aborted()) {
      yield { type: "aborted" };
      return;
    }
    let text = "";
    const calls: ToolCall[] = [];
    const pending: AgentEvent[] = [];
    try {
      for await (const chunk of model.turn({ system, messages, tools, signal: ctx.signal })) {
        if (chunk.type === "text") {
          text += chunk.text;
          yield { type: "assistant-text", text: chunk.text };
        } else if (chunk.type === "usage") {
          yield { type: "usage", inputTokens: chunk.inputTokens, outputTokens: chunk.outputTokens };
        } else {
          calls.push(chunk.call);
        }
      }
    } catch (error) {
      pending.push(aborted() ? { type: "aborted" } : { type: "error", message: errorMessage(error) });
    }
    if (pending.length > 0) {
      yield* pending;
      return;
    }

    messages.push(
      calls.length > 0 ? { role: "assistant", content: text, toolCalls: calls } : { role: "assistant", content: text },
    );
    if (calls.length === 0) {
      yield { type: "turn-end" };
      return;
    }
    for (const [index, call] of calls.entries()) {
      if (aborted()) {
        for (const rest of calls.slice(index)) {
          messages.push({ role: "tool", toolCallId: rest.id, content: cancelledByUserText, isError: true });
        }
        yield { type: "aborted" };
        return;
      }
      const tool = byName.get(call.name);
      if (!tool) {
        messages.push({ role: "tool", toolCallId: call.id, content: unknownToolText(call.name), isError: true });
        continue;
      }
      yield { type: "tool-start", call, readOnly: tool.readOnly };
      const result = await runTool(tool, call, ctx);
      // Appended before the event, so a caller that stops listening still leaves a conversation it can send again.
      messages.push(toolMessage(call.id, result));
      yield { type: "tool-end", callId: call.id, result };
    }
  }
  yield { type: "error", message: stepLimitText(maxSteps) };
}
