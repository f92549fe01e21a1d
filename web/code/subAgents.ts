import type { AgentTool, ToolContext, ToolResult, TurnModel } from "./agentTypes";
import { errorMessage } from "./errorMessage";
import { runAgent } from "./runAgent";
import type { SubAgentType } from "./subAgentTypes";
import {
  agentSectionHead,
  agentsCutText,
  agentsDoneLabel,
  agentsRanText,
  agentsStartingLabel,
  budgetSpentText,
  missingClaimText,
  missingPromptText,
  noAgentsText,
  noFinalTextText,
  scepticLine,
  scepticPrompt,
  subAgentBaseSystem,
  subAgentCancelledText,
  subAgentFailedText,
  unknownSubAgentText,
  verdictText,
} from "./subAgentTexts";
import { cutText, failure, textArg } from "./toolArgs";

export type SubAgentStatus = "running" | "completed" | "failed" | "cancelled";

/** The live record of one sub-agent; every report hands out a copy. */
export interface SubAgentProgress {
  id: string;
  title: string;
  status: SubAgentStatus;
  elapsedMs: number;
  inputTokens: number;
  outputTokens: number;
  output?: string;
  tool?: string;
}

/** What the sub-agent tools of one user request share. */
export interface SubAgentOptions {
  model: TurnModel;
  tools: readonly AgentTool[];
  agents: readonly SubAgentType[];
  /** Sub-agents still allowed for the request; shared by every sub-agent tool. */
  budget?: { remaining: number };
  maxSteps?: number;
  maxConcurrent?: number;
  max?: number;
  voters?: number;
  onProgress?: (progress: SubAgentProgress) => void;
  /** Hands out the stop function of a running sub-agent, and nothing once it ended. */
  onControl?: (id: string, stop: (() => void) | undefined) => void;
}

export interface SubAgentRequest {
  prompt: string;
  description?: string;
  subagent_type?: string;
}

const titleChars = 120;
const outputChars = 12_000;
const scepticLineChars = 200;

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/** Whole number in the range; what is not a number takes the default. */
function countOption(value: number | undefined, fallback: number, low: number, high: number): number {
  const number = Math.floor(value ?? fallback);
  return clamp(Number.isFinite(number) ? number : fallback, low, high);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Runs one read-only sub-agent in a conversation of its own; answers its final text. Never throws. */
export async function runSubAgent(
  options: SubAgentOptions,
  ctx: ToolContext,
  request: SubAgentRequest,
): Promise<ToolResult> {
  const prompt = request.prompt.trim();
  if (prompt === "") return failure(missingPromptText);
  let type: SubAgentType | undefined;
  if (request.subagent_type !== undefined && request.subagent_type !== "") {
    type = options.agents.find((candidate) => candidate.name === request.subagent_type);
    if (!type)
      return failure(
        unknownSubAgentText(
          request.subagent_type,
          options.agents.map((agent) => agent.name),
        ),
      );
  }
  if (ctx.signal.aborted) return failure(subAgentCancelledText);
  if (options.budget) {
    // Tested and taken with no wait in between, so concurrent sub-agents cannot overdraw it.
    if (options.budget.remaining <= 0) return failure(budgetSpentText);
    options.budget.remaining -= 1;
  }

  const controller = new AbortController();
  const onParentAbort = () => controller.abort(ctx.signal.reason);
  // Read afresh each time: the stop button or the whole request may abort while the run waits.
  const stopped = () => controller.signal.aborted;
  ctx.signal.addEventListener("abort", onParentAbort, { once: true });
  const started = Date.now();
  const progress: SubAgentProgress = {
    id: crypto.randomUUID(),
    title: cutText(request.description || prompt, titleChars),
    status: "running",
    elapsedMs: 0,
    inputTokens: 0,
    outputTokens: 0,
  };
  const report = () => {
    progress.elapsedMs = Date.now() - started;
    options.onProgress?.({ ...progress });
  };
  const end = (status: SubAgentStatus, text: string): ToolResult => {
    progress.status = status;
    progress.output = cutText(text, outputChars);
    delete progress.tool;
    report();
    return status === "completed" ? { output: text } : failure(text);
  };

  try {
    options.onControl?.(progress.id, () => controller.abort());
    report();
    if (stopped()) return end("cancelled", subAgentCancelledText);
    let answer = "";
    const run = runAgent({
      model: options.model,
      tools: options.tools.filter((tool) => tool.readOnly),
      system: type?.system ?? subAgentBaseSystem,
      messages: [{ role: "user", content: prompt }],
      ctx: { cwd: ctx.cwd, confirm: () => Promise.resolve(false), signal: controller.signal },
      maxSteps: clamp(options.maxSteps ?? 20, 1, 30),
    });
    for await (const event of run) {
      if (stopped()) return end("cancelled", subAgentCancelledText);
      switch (event.type) {
        case "assistant-text":
          answer += event.text;
          break;
        case "tool-start":
          progress.tool = event.call.name;
          report();
          break;
        case "tool-end":
          // Only the text after the last tool call is the answer.
          answer = "";
          delete progress.tool;
          break;
        case "usage":
          progress.inputTokens += event.inputTokens;
          progress.outputTokens += event.outputTokens;
          report();
          break;
        case "error":
          return end("failed", subAgentFailedText(event.message));
        case "aborted":
          return end("cancelled", subAgentCancelledText);
        case "turn-end":
          break;
      }
    }
    return end("completed", answer.trim() || noFinalTextText);
  } catch (error) {
    return stopped() ? end("cancelled", subAgentCancelledText) : end("failed", subAgentFailedText(errorMessage(error)));
  } finally {
    ctx.signal.removeEventListener("abort", onParentAbort);
    options.onControl?.(progress.id, undefined);
  }
}

/** Runs `fn` over the items with at most `limit` under way; results in the items' order. */
export async function runWithConcurrency<T, R>(
  items: readonly T[],
  limit: number,
  fn: (item: T, index: number) => Promise<R>,
): Promise<R[]> {
  const results = new Array<R>(items.length);
  let next = 0;
  const workers = Math.max(1, Math.floor(Math.min(Number.isFinite(limit) ? limit : 1, items.length)));
  await Promise.all(
    Array.from({ length: workers }, async () => {
      while (next < items.length) {
        const index = next++;
        results[index] = await fn(items[index] as T, index);
      }
    }),
  );
  return results;
}

export function createTaskTool(options: SubAgentOptions): AgentTool {
  const types = options.agents.map((agent) => `${agent.name} (${agent.description})`).join("; ");
  return {
    name: "task",
    description:
      "Lança UM SUBAGENTE autónomo para uma tarefa focada (pesquisa ampla, análise em vários ficheiros, investigação) e recebe só o resultado final — poupa contexto. Para VÁRIAS tarefas ao mesmo tempo usa antes o spawn_agents. O subagente não vê esta conversa: dá-lhe um prompt completo e auto-suficiente." +
      (types !== "" ? ` Tipos disponíveis: ${types}.` : ""),
    parameters: {
      type: "object",
      properties: {
        description: { type: "string", description: "Resumo muito curto da tarefa (3-5 palavras)." },
        prompt: { type: "string", description: "A tarefa detalhada e auto-suficiente para o subagente." },
        subagent_type: { type: "string", description: "Opcional: um dos tipos disponíveis." },
      },
      required: ["prompt"],
    },
    readOnly: true,
    run(args, ctx) {
      const request: SubAgentRequest = { prompt: textArg(args, "prompt") };
      if (typeof args.description === "string") request.description = args.description;
      const type = textArg(args, "subagent_type");
      if (type !== "") request.subagent_type = type;
      return runSubAgent(options, ctx, request);
    },
  };
}

export function createSpawnAgentsTool(options: SubAgentOptions): AgentTool {
  const max = countOption(options.max, 6, 1, 50);
  const atATime = countOption(options.maxConcurrent, 2, 1, 8);
  const types = options.agents.map((agent) => agent.name).join(", ");
  return {
    name: "spawn_agents",
    description:
      `Lança MUITOS subagentes EM PARALELO — cada um com a sua tarefa — e devolve todos os resultados juntos. Usa quando o trabalho se divide bem: analisar dezenas de ficheiros/áreas ao mesmo tempo, investigar vários ângulos, rever em paralelo. É muito mais rápido do que um a um. Cada agente é independente, não vê os outros e só lê. Podes lançar até ${max} (correm ${atATime} em simultâneo).` +
      (types !== "" ? ` Tipos disponíveis: ${types}.` : ""),
    parameters: {
      type: "object",
      properties: {
        agents: {
          type: "array",
          description: "Os agentes a lançar em paralelo (cada um com um prompt auto-suficiente).",
          items: {
            type: "object",
            properties: {
              description: { type: "string", description: "Resumo curto (3-5 palavras) — vira o cabeçalho." },
              prompt: { type: "string", description: "A tarefa detalhada e auto-suficiente do agente." },
              subagent_type: { type: "string", description: "Opcional: um dos tipos disponíveis." },
            },
            required: ["prompt"],
          },
        },
      },
      required: ["agents"],
    },
    readOnly: true,
    async run(args, ctx) {
      const given: Array<SubAgentRequest & { description: string }> = [];
      for (const element of Array.isArray(args.agents) ? (args.agents as unknown[]) : []) {
        const record = isRecord(element) ? element : {};
        const agent: SubAgentRequest & { description: string } = {
          description: typeof record.description === "string" ? record.description : "",
          prompt: typeof record.prompt === "string" ? record.prompt : "",
        };
        if (typeof record.subagent_type === "string") agent.subagent_type = record.subagent_type;
        if (agent.prompt.trim() !== "") given.push(agent);
      }
      if (given.length === 0) return failure(noAgentsText);
      const chosen = given.slice(0, max);
      const n = chosen.length;
      ctx.report?.(agentsStartingLabel(n));
      let done = 0;
      const results = await runWithConcurrency(chosen, atATime, async (agent) => {
        const result = await runSubAgent(options, ctx, agent);
        done += 1;
        ctx.report?.(agentsDoneLabel(done, n));
        return result;
      });
      const failed = results.filter((result) => result.isError).length;
      const sections = chosen.map((agent, i) => {
        const result = results[i] as ToolResult;
        return `${agentSectionHead(i + 1, agent.description, result.isError === true)}\n${result.output}`;
      });
      let output = `${agentsRanText(n, failed)}\n\n${sections.join("\n\n")}`;
      if (given.length > n) output += `\n\n${agentsCutText(n, given.length)}`;
      return failed === n ? failure(output) : { output };
    },
  };
}

const verdictLine = /^VEREDITO:\s*(confirmada|refutada)/i;

/** A sceptic's vote: its one verdict line, else none. */
export function scepticVote(result: ToolResult): "confirmada" | "refutada" | null {
  if (result.isError) return null;
  const verdicts = result.output.split("\n").flatMap((line) => {
    const match = verdictLine.exec(line);
    return match ? [(match[1] as string).toLowerCase() as "confirmada" | "refutada"] : [];
  });
  return verdicts.length === 1 ? (verdicts[0] as "confirmada" | "refutada") : null;
}

export function createVerifyTool(options: SubAgentOptions): AgentTool {
  const voters = countOption(options.voters, 3, 1, 5);
  return {
    name: "verify",
    description: `Verifica ADVERSARIALMENTE uma afirmação/conclusão antes de agires sobre ela: lança ${voters} céticos independentes, cada um a TENTAR refutá-la com as ferramentas de leitura, e devolve o veredito (confirmada só se a maioria não a conseguir refutar). Usa para conclusões importantes ou arriscadas (ex.: "este bug é a causa", "esta mudança é segura").`,
    parameters: {
      type: "object",
      properties: {
        claim: { type: "string", description: "A afirmação/conclusão a verificar." },
        context: { type: "string", description: "Contexto ou evidência relevante (opcional)." },
      },
      required: ["claim"],
    },
    readOnly: true,
    async run(args, ctx) {
      const claim = textArg(args, "claim").trim();
      if (claim === "") return failure(missingClaimText);
      const prompt = scepticPrompt(claim, typeof args.context === "string" ? args.context : "");
      const atATime = Math.min(voters, Math.max(1, options.maxConcurrent ?? 2));
      const results = await runWithConcurrency(Array.from({ length: voters }), atATime, () =>
        runSubAgent(options, ctx, { prompt }),
      );
      const votes = results.map(scepticVote);
      const confirmed = votes.filter((vote) => vote === "confirmada").length;
      const refuted = votes.filter((vote) => vote === "refutada").length;
      const verdict = confirmed > voters / 2 ? "CONFIRMADA" : refuted > voters / 2 ? "REFUTADA" : "INCONCLUSIVA";
      const lines = results.map((result, k) => {
        const last =
          result.output
            .split("\n")
            .filter((line) => line.trim() !== "")
            .at(-1) ?? "";
        return scepticLine(k + 1, cutText(last, scepticLineChars));
      });
      return { output: [verdictText(verdict, confirmed, refuted, voters), ...lines].join("\n") };
    },
  };
}
