// Model turns as the service streams them, for the provider's and the panel's tests.
import { recordingFetch, sseResponse, type RecordingFetch } from "../../foundation/testing";

const frame = (value: unknown) => `data: ${JSON.stringify(value)}\n\n`;

export type Turn = { text?: string; call?: { name: string; args?: Record<string, unknown> } } | "hang";

function turnResponse(turn: Exclude<Turn, "hang">, index: number): Response {
  const frames: string[] = [];
  if (turn.text !== undefined) frames.push(frame({ choices: [{ delta: { content: turn.text } }] }));
  if (turn.call) {
    const piece = {
      index: 0,
      id: `call-${index}`,
      function: { name: turn.call.name, arguments: JSON.stringify(turn.call.args ?? {}) },
    };
    frames.push(frame({ choices: [{ delta: { tool_calls: [piece] } }] }));
  }
  frames.push("data: [DONE]\n\n");
  return sseResponse(frames);
}

/** A fetch answering the turns in order; "hang" waits until the request is aborted. */
export function turnFetch(turns: Turn[]): RecordingFetch {
  let next = 0;
  return recordingFetch((request) => {
    const index = next++;
    const turn = turns[index] ?? { text: "fim" };
    if (turn === "hang") {
      return new Promise<Response>((_resolve, reject) => {
        request.signal?.addEventListener("abort", () => reject(new DOMException("Cancelado", "AbortError")));
      });
    }
    return turnResponse(turn, index);
  });
}
