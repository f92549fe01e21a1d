import { useState } from "react";
import type { LiveCommand, LiveState } from "../records";
import type { LiveApi } from "./liveApi";
import { errorMessage } from "./liveErrors";
import { liveTexts } from "./liveTexts";
import { readLiveMessage } from "./readLiveMessage";

export interface LiveCommands {
  /** A command is running. */
  readonly busy: boolean;
  /** Sends a command; an answer with a state replaces the state. Resolves to the answer, or undefined on failure. */
  readonly command: (body: LiveCommand) => Promise<unknown>;
}

/** The live browser's commands (take over, hand back, authorise a site, keep a session), their busy flag and error. */
export function useLiveCommand(
  api: Pick<LiveApi, "command">,
  taskId: string,
  setState: (state: LiveState | null) => void,
  setError: (text: string) => void,
): LiveCommands {
  const [busy, setBusy] = useState(false);
  const command = async (body: LiveCommand): Promise<unknown> => {
    setBusy(true);
    setError("");
    try {
      const answer = await api.command(taskId, body);
      if (typeof answer === "object" && answer !== null && "estado" in answer) {
        const estado = readLiveMessage({ t: "estado", estado: answer.estado });
        if (estado?.t === "estado") setState(estado.estado);
      }
      return answer ?? {};
    } catch (error) {
      setError(errorMessage(error, liveTexts.commandFailed));
      return undefined;
    } finally {
      setBusy(false);
    }
  };
  return { busy, command };
}
