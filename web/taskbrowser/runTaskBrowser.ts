import type { AgentEvent, AgentMessage, AgentTool, TurnModel } from "../code/agentTypes";
import { runAgent } from "../code/runAgent";
import type { BrowserApproval } from "./browserApproval";
import {
  abortError,
  createApprovalGate,
  createBrowserToolkit,
  ParagemTarefa,
  runWorkTool,
  type WorkToolResult,
} from "./browserTools";
import { redactFinancial } from "./financialRedaction";
import { taskBrowserPrompt } from "./taskBrowserPrompt";
import type { TaskBrowserBridge } from "./workBridge";

export const taskBrowserMaxTurns = 40;

export interface TaskBrowserRunOptions {
  goal: string;
  /** The https start address. */
  url: string;
  sites: string[];
  /** Normally a `CodeTurnClient`. */
  model: TurnModel;
  bridge: TaskBrowserBridge;
  /** The user's decision on one prepared action. */
  confirm: (approval: BrowserApproval, signal: AbortSignal) => Promise<boolean>;
  signal: AbortSignal;
  onSession?: (id: string) => void;
  onEvent?: (event: AgentEvent) => void;
}

/** Replaces, in the transcript's tool messages, every result but the group's latest ones by its summary. */
function pruneGroup(messages: AgentMessage[], group: WorkToolResult[], keep: number): void {
  const old = group.splice(0, Math.max(0, group.length - keep));
  if (old.length === 0) return;
  for (const message of messages) {
    if (message.role !== "tool") continue;
    const match = old.find((result) => result.texto === message.content);
    if (match?.efemero) message.content = match.efemero.resumo;
  }
}

/** Runs one local task in the task browser; settles when the model has finished, rejects with the failure text. */
export async function runTaskBrowser(options: TaskBrowserRunOptions): Promise<void> {
  const { bridge, signal } = options;
  // Read afresh: the user may stop the run while any await waits.
  const stopped = () => signal.aborted;
  let sessionId: string | null = null;
  const stopSession = async () => {
    if (sessionId !== null) await bridge.stop(sessionId).catch(() => undefined);
  };
  const onAbort = () => void stopSession();
  signal.addEventListener("abort", onAbort);
  try {
    if (stopped()) throw abortError();
    const started = await bridge.start(options.url, options.sites);
    if (stopped()) {
      await bridge.stop(started).catch(() => undefined);
      throw abortError();
    }
    sessionId = started;
    options.onSession?.(started);

    const messages: AgentMessage[] = [
      {
        role: "user",
        content: [
          `Objetivo: ${redactFinancial(options.goal)}`,
          `Site inicial: ${redactFinancial(options.url)}`,
          `Sites autorizados: ${redactFinancial(options.sites.join(", "))}`,
        ].join("\n"),
      },
    ];
    const gate = createApprovalGate({
      humano: (acao, abort) => options.confirm(acao.cartao.aprovacao, abort),
    });
    const workTools = createBrowserToolkit({ bridge, sessionId: () => started });
    const groups = new Map<string, WorkToolResult[]>();
    const ending: { stopText: string | null } = { stopText: null };

    const tools: AgentTool[] = workTools.map((tool) => ({
      name: tool.name,
      description: tool.description,
      parameters: tool.parameters,
      readOnly: tool.risco === "leitura",
      run: async (args, ctx) => {
        const { resultado, paragem } = await runWorkTool(tool, args, { signal: ctx.signal }, gate);
        if (paragem !== undefined) ending.stopText ??= paragem;
        if (resultado.efemero) {
          const group = groups.get(resultado.efemero.grupo) ?? [];
          group.push(resultado);
          groups.set(resultado.efemero.grupo, group);
          pruneGroup(messages, group, resultado.efemero.manter);
        }
        return resultado.erro ? { output: resultado.texto, isError: true } : { output: resultado.texto };
      },
    }));

    let failedOutput: string | null = null;
    let finished = false;
    for await (const event of runAgent({
      model: options.model,
      tools,
      system: taskBrowserPrompt,
      messages,
      ctx: { cwd: "", signal, confirm: () => Promise.resolve(false) },
      maxSteps: taskBrowserMaxTurns,
    })) {
      options.onEvent?.(event);
      if (event.type === "tool-end") failedOutput = event.result.isError ? event.result.output : null;
      if (event.type === "turn-end") finished = true;
      if (ending.stopText !== null) throw new ParagemTarefa(ending.stopText);
    }
    if (finished && failedOutput !== null && !stopped()) throw new Error(failedOutput);
  } finally {
    signal.removeEventListener("abort", onAbort);
    await stopSession();
  }
}
