// A model for the loop's tests: each turn answers the next script, and every request is kept.
import type { AgentMessage, ToolCall, TurnChunk, TurnModel, TurnRequest } from "../agentTypes";

export type ScriptedTurn =
  | { text?: string; calls?: ToolCall[]; usage?: [number, number] }
  | { fail: string }
  | ((request: TurnRequest) => AsyncIterable<TurnChunk>);

export type ScriptedModel = TurnModel & {
  /** The conversation each turn saw, copied when the turn started. */
  seen: AgentMessage[][];
  systems: Array<string | undefined>;
};

/** Turns beyond the script answer `fallback` (by default a plain "fim"). */
export function scriptedModel(turns: ScriptedTurn[], fallback: ScriptedTurn = { text: "fim" }): ScriptedModel {
  let next = 0;
  const model: ScriptedModel = {
    seen: [],
    systems: [],
    async *turn(request) {
      model.seen.push(structuredClone([...request.messages]));
      model.systems.push(request.system);
      const script = turns[next++] ?? fallback;
      if (typeof script === "function") {
        yield* script(request);
        return;
      }
      await Promise.resolve();
      if ("fail" in script) throw new Error(script.fail);
      if (script.text !== undefined) yield { type: "text", text: script.text };
      if (script.usage) yield { type: "usage", inputTokens: script.usage[0], outputTokens: script.usage[1] };
      for (const call of script.calls ?? []) yield { type: "tool-call", call };
    },
  };
  return model;
}

export const call = (id: string, name: string, args: Record<string, unknown> = {}): ToolCall => ({ id, name, args });
