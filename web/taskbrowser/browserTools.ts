import type { RiskLevel } from "../work";
import { cutCodePoints } from "../work/codePoints";
import { buildBrowserApproval, type BrowserAction, type BrowserApproval } from "./browserApproval";
import { containsFinancial } from "./financialRedaction";
import { observationForModel, readObservation, type PageObservation } from "./observation";
import {
  actionDoneNote,
  invalidActionText,
  noFinancialFillText,
  observeFirstText,
  oldObservationSummary,
  refusedRunText,
  refusedToolText,
  stoppedText,
  toolDescriptions,
  toolFailedText,
} from "./taskBrowserTexts";
import type { TaskBrowserBridge } from "./workBridge";

export interface WorkToolContext {
  signal: AbortSignal;
}

export interface WorkToolResult {
  texto: string;
  erro?: boolean;
  /** Older results of the same group are reduced to `resumo` in the transcript; the latest `manter` stay whole. */
  efemero?: { grupo: string; manter: number; resumo: string };
}

export interface AcaoPreparada {
  cartao: { tipo: "browser"; aprovacao: BrowserApproval };
  executar: () => Promise<WorkToolResult>;
  cancelar: () => Promise<void>;
}

export interface WorkTool {
  name: string;
  description: string;
  parameters: Record<string, unknown>;
  risco: RiskLevel;
  execute?: (context: WorkToolContext, args: Record<string, unknown>) => Promise<WorkToolResult>;
  preparar?: (context: WorkToolContext, args: Record<string, unknown>) => Promise<AcaoPreparada>;
}

export interface Decisao {
  aprovado: boolean;
  saida: string;
  paragem: string;
}

export interface ApprovalGate {
  decidir: (acao: AcaoPreparada, context: WorkToolContext) => Promise<Decisao>;
}

/** A tool failure whose message the model reads as it is. */
export class ErroFerramenta extends Error {
  override name = "ErroFerramenta";
}

/** Ends the whole run; the message is the stop text. */
export class ParagemTarefa extends Error {
  override name = "ParagemTarefa";
}

export function abortError(): DOMException {
  return new DOMException(stoppedText, "AbortError");
}

function checkAborted(signal: AbortSignal): void {
  if (signal.aborted) throw abortError();
}

const noArguments = { type: "object", properties: {} };

/** The four tools over one shared kept observation; the counter numbers this run's observations from 1. */
export function createBrowserToolkit(options: { bridge: TaskBrowserBridge; sessionId: () => string }): WorkTool[] {
  const { bridge, sessionId } = options;
  let kept: PageObservation | null = null;
  let count = 0;

  const reading =
    (read: (id: string, args: Record<string, unknown>) => Promise<unknown>) =>
    async (context: WorkToolContext, args: Record<string, unknown>): Promise<WorkToolResult> => {
      checkAborted(context.signal);
      const answer = await read(sessionId(), args);
      checkAborted(context.signal);
      const observation = readObservation(answer);
      kept = observation;
      const n = ++count;
      const view = observationForModel(observation);
      return {
        texto: JSON.stringify({ observacao: n, ...view }),
        efemero: {
          grupo: "observacao",
          manter: 2,
          resumo: JSON.stringify({ observacao: n, resumo: oldObservationSummary, url: view.url, title: view.title }),
        },
      };
    };

  const preparar = async (context: WorkToolContext, args: Record<string, unknown>): Promise<AcaoPreparada> => {
    checkAborted(context.signal);
    const observation = kept;
    if (!observation) throw new ErroFerramenta(observeFirstText);
    const { action, target } = args;
    if (
      (action !== "click" && action !== "fill") ||
      typeof target !== "number" ||
      !Number.isInteger(target) ||
      target < 0 ||
      target >= observation.elements.length
    ) {
      throw new ErroFerramenta(invalidActionText);
    }
    const proposed: BrowserAction = {
      action,
      target,
      value: typeof args.value === "string" ? cutCodePoints(args.value, 4_000) : "",
      reason: typeof args.reason === "string" ? args.reason : "",
    };
    if (action === "fill" && containsFinancial(proposed.value)) throw new ErroFerramenta(noFinancialFillText);
    kept = null;
    const id = sessionId();
    const { ticket } = await bridge.prepare(id, proposed);
    const aprovacao = buildBrowserApproval(observation, proposed);
    return {
      cartao: { tipo: "browser", aprovacao },
      executar: async () => {
        await bridge.execute(id, ticket, true);
        checkAborted(context.signal);
        return { texto: JSON.stringify({ ok: true, nota: actionDoneNote }) };
      },
      cancelar: async () => {
        await bridge.execute(id, ticket, false).catch(() => undefined);
      },
    };
  };

  return [
    {
      name: "work_observe",
      description: toolDescriptions.observe,
      parameters: noArguments,
      risco: "leitura",
      execute: reading((id) => bridge.observe(id)),
    },
    {
      name: "work_scroll",
      description: toolDescriptions.scroll,
      parameters: { type: "object", properties: { direction: { type: "string", enum: ["down", "up"] } } },
      risco: "leitura",
      execute: reading((id, args) => bridge.scroll(id, args.direction === "up" ? "up" : "down")),
    },
    {
      name: "work_back",
      description: toolDescriptions.back,
      parameters: noArguments,
      risco: "leitura",
      execute: reading((id) => bridge.back(id)),
    },
    {
      name: "work_act",
      description: toolDescriptions.act,
      parameters: {
        type: "object",
        properties: {
          action: { type: "string", enum: ["click", "fill"] },
          target: { type: "integer", minimum: 0 },
          value: { type: "string", maxLength: 4_000 },
          reason: { type: "string", maxLength: 300, description: toolDescriptions.reason },
        },
        required: ["action", "target", "reason"],
      },
      risco: "escrita",
      preparar,
    },
  ];
}

/** The four tools of one run, as a list. */
export const browserTools = createBrowserToolkit;

const failure = (error: unknown): WorkToolResult => ({
  texto: error instanceof ErroFerramenta ? error.message : toolFailedText(messageOf(error)),
  erro: true,
});

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : String(error);
}

/** Runs one tool: reading tools at once, any other only after the gate approved its prepared action. */
export async function runWorkTool(
  tool: WorkTool,
  args: Record<string, unknown>,
  context: WorkToolContext,
  gate: ApprovalGate,
): Promise<{ resultado: WorkToolResult; paragem?: string }> {
  try {
    if (tool.risco === "leitura") {
      if (!tool.execute) throw new Error(invalidActionText);
      return { resultado: await tool.execute(context, args) };
    }
    if (!tool.preparar) throw new Error(invalidActionText);
    const acao = await tool.preparar(context, args);
    const decisao = await gate.decidir(acao, context);
    if (!decisao.aprovado) {
      await acao.cancelar().catch(() => undefined);
      return { resultado: { texto: decisao.saida, erro: true }, paragem: decisao.paragem };
    }
    // Stopped while the user decided: the action is withdrawn, never run.
    if (context.signal.aborted) {
      await acao.cancelar().catch(() => undefined);
      throw abortError();
    }
    return { resultado: await acao.executar() };
  } catch (error) {
    if (context.signal.aborted) throw error;
    return { resultado: failure(error) };
  }
}

/** The local run's gate: every prepared action goes to the user, and a refusal ends the run. */
export function createApprovalGate(options: {
  humano: (acao: AcaoPreparada, signal: AbortSignal) => Promise<boolean>;
}): ApprovalGate {
  return {
    decidir: async (acao, context) => {
      const aprovado = await options.humano(acao, context.signal);
      return aprovado
        ? { aprovado, saida: "", paragem: "" }
        : { aprovado, saida: refusedToolText, paragem: refusedRunText };
    },
  };
}
