// What the screen does with one batch of remote commands: which it carries out now, and which wait for a later poll.
import { isCodeBrand, isCodeEffort } from "../codeLabels";
import type { CodeBrand, CodeEffort } from "../codePreferences";
import type { RemoteCommand } from "./codeMirror";

export type RemoteStep =
  | { kind: "run"; text: string }
  | { kind: "decide"; approvalId: string | undefined; answer: boolean }
  | { kind: "stop" }
  | { kind: "model"; brand: CodeBrand }
  | { kind: "effort"; effort: CodeEffort }
  | { kind: "none" };

export interface RemoteScreenState {
  /** A task runs or is starting. */
  busy: boolean;
  /** Another screen runs a task in this screen's folder. */
  folderBusy: boolean;
}

/**
 * The commands to handle now, in their order, each with its step; every one of them is then marked handled. A message
 * waits (is left out) while a task runs, one started by an earlier message of the batch included, while the folder is
 * busy, and after a model or effort command of the batch, so that it runs with the new choice.
 */
export function remoteSteps(
  commands: ReadonlyArray<RemoteCommand | null>,
  state: RemoteScreenState,
): Array<{ id: string; step: RemoteStep }> {
  let busy = state.busy;
  let steered = false;
  const seen = new Set<string>();
  const steps: Array<{ id: string; step: RemoteStep }> = [];
  for (const command of commands) {
    if (typeof command?.id !== "string" || seen.has(command.id)) continue;
    seen.add(command.id);
    let step: RemoteStep = { kind: "none" };
    if (command.kind === "message") {
      if (busy || steered || state.folderBusy) continue;
      const text = typeof command.text === "string" ? command.text.trim() : "";
      if (text !== "") {
        busy = true;
        step = { kind: "run", text };
      }
    } else if (command.kind === "approve" || command.kind === "deny") {
      step = { kind: "decide", approvalId: command.approvalId, answer: command.kind === "approve" };
    } else if (command.kind === "stop") {
      step = { kind: "stop" };
    } else if (command.kind === "model") {
      steered = true;
      if (isCodeBrand(command.model)) step = { kind: "model", brand: command.model };
    } else if (command.kind === "effort") {
      steered = true;
      if (isCodeEffort(command.effort)) step = { kind: "effort", effort: command.effort };
    }
    steps.push({ id: command.id, step });
  }
  return steps;
}
