import type { AgentTool } from "./agentTypes";
import { cancelledByUserText } from "./agentTexts";
import { classifyCommand } from "./classifyCommand";
import { errorMessage } from "./errorMessage";
import type { CommandOutput } from "./nativeCode";
import { defaultCommandTimeoutMs, runCommand } from "./runCommand";
import { failure, numberArg, textArg } from "./toolArgs";
import {
  blockedCommandText,
  cancelledMark,
  emptyCommandText,
  exitMark,
  noOutputText,
  runFailedText,
  timedOutMark,
} from "./toolTexts";

export const keptOutputChars = 60_000;

/** What the model reads of a finished run: the last part of its output and how it ended. */
export function commandReport(out: CommandOutput): string {
  let text = [out.stdout, out.stderr]
    .filter((part) => part !== "")
    .join("\n")
    .trim();
  if (text.length > keptOutputChars) text = text.slice(-keptOutputChars);
  const ending = out.timedOut ? `\n${timedOutMark}` : out.cancelled ? `\n${cancelledMark}` : "";
  return `${text || noOutputText}${ending}\n${exitMark(out.code)}`;
}

export const bashTool: AgentTool = {
  name: "bash",
  description:
    "Corre um comando de shell na raiz do projeto (testes, build, git…). Pede confirmação. Timeout de 2 min (máximo 10).",
  parameters: {
    type: "object",
    properties: {
      command: { type: "string", description: "O comando de shell." },
      timeout_ms: { type: "number", description: "Timeout em ms (default 120000)." },
    },
    required: ["command"],
  },
  readOnly: false,
  async run(args, ctx) {
    const command = textArg(args, "command").trim();
    if (command === "") return failure(emptyCommandText);
    const reason = classifyCommand(command, ctx.cwd);
    if (reason !== null) return failure(blockedCommandText(reason));
    if (!(await ctx.confirm({ kind: "bash", summary: command }))) return failure(cancelledByUserText);
    let out: CommandOutput;
    try {
      out = await runCommand(ctx.cwd, command, ctx.signal, numberArg(args, "timeout_ms") ?? defaultCommandTimeoutMs);
    } catch (error) {
      return failure(runFailedText(errorMessage(error)));
    }
    const output = commandReport(out);
    return out.code !== 0 || out.timedOut || out.cancelled ? failure(output) : { output };
  },
};
