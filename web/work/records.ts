// The task records as the service sends them. Records with a validator (see taskValidators.ts and
// eventValidators.ts) are typed as they come out of it; the others are used as they come.

import type { PlanItem } from "../code";

/** Keys that a validator does not know pass through unchanged. */
export type Passthrough = { readonly [key: string]: unknown };

export type TaskStatus =
  "queued" | "running" | "approval" | "question" | "done" | "error" | "stopped" | "interrupted" | "a_espera";

export type ApprovalMode = "automatico" | "manual";

export interface WorkTask extends Passthrough {
  readonly id: string;
  /** A `TaskStatus`, or a newer status that the client shows as its own text. */
  readonly status: string;
  readonly estadoTarefa?: string;
  readonly estado?: string;
  readonly goal: string;
  readonly url?: string;
  readonly sites: string[];
  readonly result: string;
  readonly error: string;
  readonly nota?: string;
  readonly resumo?: string;
  readonly motivo?: string;
  readonly esperaAte?: string;
  readonly resultLabel?: string;
  readonly conversationId?: string;
  readonly sessionId: string | null;
  readonly steps: string[];
  readonly tokens: number;
  /** Base64 JPEG, sensitive fields already masked by the service. */
  readonly screenshot: string | null;
  readonly pending: PendingApproval | null;
  readonly question: WorkQuestion | null;
  readonly controlo: WorkControl | null;
  readonly sessoesGuardadas: string[];
  readonly conectores: TaskConnector[];
  /** `null`: every connected connector. */
  readonly conectoresPedidos: string[] | null;
  readonly agendamento: TaskScheduleRef | null;
  readonly anexos: TaskAttachment[];
  readonly approvalMode: ApprovalMode;
  readonly pausa: boolean;
  readonly retomada: boolean;
  readonly processor: WorkProcessor | null;
  /** Passed through: {`lacunas`: texts}. */
  readonly verificacao?: unknown;
  /** Passed through: "docx", "xlsx" or "pptx". */
  readonly sugestao?: unknown;
}

export interface TaskConnector extends Passthrough {
  readonly id: string;
  readonly nome: string;
}

export interface TaskScheduleRef extends Passthrough {
  readonly id: string;
  readonly titulo: string;
}

export interface TaskAttachment extends Passthrough {
  readonly id: string;
  readonly nome: string;
  readonly mime: string;
  readonly bytes: number;
}

export interface WorkProcessor extends Passthrough {
  readonly model: string;
  readonly base: string;
  readonly providers: string[];
}

export interface WorkControl extends Passthrough {
  readonly id: string;
  readonly motivo: string;
  readonly site: string;
  readonly desde: string;
}

export interface PendingApproval extends Passthrough {
  readonly id: string;
  /** "click", "fill" or "ferramenta". */
  readonly action: string;
  readonly label: string;
  readonly site: string;
  readonly value: string;
  readonly detail: string;
  readonly text?: string;
  readonly name?: string;
  readonly href?: string;
  readonly method?: string;
  readonly currentOrigin?: string;
  readonly targetOrigin?: string;
  readonly reason?: string;
  /** A `RiskLevel` as the service names it. */
  readonly classe?: string;
  readonly escalada?: string;
  readonly ferramenta?: string;
  readonly expiresAt?: string;
  readonly pausada: boolean;
  /** [x, y, width, height] as fractions of the screenshot. */
  readonly highlight: [number, number, number, number] | null;
  readonly riskReasons: string[];
  readonly risk?: "high" | "normal";
  readonly approved?: boolean;
  readonly mismatch?: boolean;
  readonly submit?: boolean;
  readonly crossOrigin?: boolean;
  readonly form?: SubmittedForm;
  readonly conector?: ConnectorCall;
}

/** Kept only when `fields` is a list; the entries themselves are not checked. */
export interface SubmittedForm extends Passthrough {
  readonly action?: unknown;
  readonly method?: unknown;
  readonly fields: unknown[];
}

/** A pending connector call; kept when an object, its values unchecked. */
export interface ConnectorCall extends Passthrough {
  readonly servidor?: unknown;
  readonly curado?: unknown;
  readonly ferramenta?: unknown;
  /** JSON text, each masked value replaced by "••••••". */
  readonly argumentos?: unknown;
  readonly mascarados?: unknown;
}

export interface WorkQuestion extends Passthrough {
  readonly id: string;
  readonly texto: string;
  readonly opcoes?: string[];
  /** "plano" marks a plan that waits for approval. */
  readonly origem?: string;
}

export interface WorkTaskSession extends Passthrough {
  readonly id: string;
  readonly conversationId: string | null;
  readonly titulo: string;
  readonly estado: string;
  readonly modoAprovacao: ApprovalMode;
  readonly criadaEm: string;
  readonly atualizadaEm: string;
  readonly execucoes: number;
  readonly tarefa: string | null;
  readonly plano: PlanItem[];
  readonly pergunta: WorkQuestion | null;
  readonly seq: number;
  readonly motivo?: string;
  readonly esperaAte?: string;
}

export interface WorkTaskSessionDetail extends Passthrough {
  readonly sessao: WorkTaskSession;
  readonly eventos: WorkEvent[];
}

export interface WorkEvent extends Passthrough {
  readonly seq: number;
  readonly tipo: string;
  readonly em: string;
  readonly tarefa?: string;
  readonly texto?: string;
  readonly rotulo?: string;
  readonly resumo?: string;
  readonly resultado?: string;
  readonly motivo?: string;
  readonly nota?: string;
  readonly mensagem?: string;
  readonly nome?: string;
  readonly mime?: string;
  readonly estado?: string;
  readonly fase?: string;
  readonly chamada?: string;
  readonly nomeFerramenta?: string;
  readonly risco?: string;
  readonly autor?: string;
  readonly site?: string;
  readonly objetivo?: string;
  readonly titulo?: string;
  readonly descricao?: string;
  readonly resposta?: string;
  readonly perguntaId?: string;
  readonly ticket?: string;
  readonly decisao?: string;
  readonly por?: string;
  readonly razao?: string;
  readonly origem?: string;
  readonly subagente?: string;
  readonly id?: string;
  readonly url?: string;
  readonly saida?: string;
  readonly ate?: string;
  readonly porque?: string;
  readonly caminho?: string;
  readonly cron?: string;
  readonly fusoHorario?: string;
  readonly tamanho?: number;
  readonly paginas?: number;
  readonly largura?: number;
  readonly altura?: number;
  readonly passos?: number;
  readonly duracaoMs?: number;
  readonly erro?: boolean;
  readonly final?: boolean;
  readonly opcoes?: string[];
  readonly acoes?: string[];
  readonly itens?: PlanItem[];
  /** `StepData` of a finished tool call; an object, its keys unchecked. */
  readonly dados?: StepData;
}

/** The `dados` of a finished tool call, told apart by `tipo`; values are unchecked. */
export interface StepData extends Passthrough {
  /** "comando", "pesquisa", "pagina", "biblioteca", "ficheiros" or "workspace". */
  readonly tipo?: unknown;
}

// Records used as the service sends them.

export interface WorkFile {
  readonly id: string;
  readonly sessaoId: string;
  readonly tarefa: string | null;
  readonly nome: string;
  readonly mime: string;
  readonly tamanho: number;
  readonly sha256: string;
  /** "servidor", or "sandbox" for a file made on the task computer. */
  readonly origem: string;
  readonly criadoEm: string;
  /** "/api/work/files/" and the id. */
  readonly url: string;
  readonly previa: { readonly pdf: string | null; readonly paginas: string[] };
  readonly naBiblioteca: boolean;
  readonly largura?: number;
  readonly altura?: number;
}

/** One line of a session's audit log; every value may be any JSON value. */
export interface AuditEntry {
  readonly kind?: unknown;
  readonly at?: unknown;
  readonly by?: unknown;
  readonly decision?: unknown;
  readonly action?: unknown;
  readonly text?: unknown;
  readonly url?: unknown;
  readonly value?: unknown;
  readonly executed?: unknown;
  readonly reason?: unknown;
  readonly message?: unknown;
  readonly error?: unknown;
  readonly always?: unknown;
}

export type ScheduleState = "ativo" | "pausado" | "erro" | "pendente";
export type SessionPolicy = "nova" | "continuar";

export interface ScheduleNotices {
  readonly fim: boolean;
  readonly precisaDeMim: boolean;
}

export interface WorkSchedule {
  readonly id: string;
  readonly titulo: string;
  readonly objetivo: string;
  readonly descricao: string;
  readonly estado: ScheduleState;
  readonly gatilho: { readonly cron: string; readonly fusoHorario: string };
  readonly proximaEm?: string;
  readonly ultimaEm?: string;
  readonly ultimoResultado?: ScheduleRunResult;
  readonly modoAprovacao: ApprovalMode;
  /** Model brand key: `tiska` or `orvan`. */
  readonly marca: string;
  readonly sites: string[];
  /** `null`: every connected connector. */
  readonly conectores: string[] | null;
  readonly avisos: ScheduleNotices;
  readonly politicaSessao: SessionPolicy;
}

/** The body of a schedule's creation or full update; a state change sends {`estado`} alone. */
export interface WorkScheduleBody {
  readonly titulo: string;
  readonly objetivo: string;
  readonly cron: string;
  readonly fusoHorario: string;
  readonly modoAprovacao: ApprovalMode;
  readonly marca: string;
  readonly sites: string[];
  readonly conectores: string[] | null;
  readonly avisos: ScheduleNotices;
  readonly politicaSessao: SessionPolicy;
  readonly origemSessionId?: string;
}

export interface ScheduleLimits {
  /** Active schedules allowed. */
  readonly max: number;
  /** Minimum minutes between two runs; 60 when absent. */
  readonly intervaloMinimoMin?: number;
}

export type ScheduleRunResult =
  "pendente" | "na_fila" | "a_decorrer" | "concluida" | "a_espera" | "erro" | "parada" | "interrompida" | "ignorada";

export interface ScheduleRun {
  readonly id: string;
  readonly agendadaPara: string;
  readonly manual: boolean;
  readonly resultado: ScheduleRunResult;
  readonly detalhe?: string;
  readonly ficheiros?: readonly { readonly id: string; readonly nome: string; readonly url: string }[];
  readonly conversationId?: string;
}

export interface WorkConnector {
  readonly id: string;
  readonly nome: string;
  readonly servico?: string;
  readonly ligado: boolean;
  readonly logo?: string;
  readonly erro?: string;
}

export interface ReplayKeyframe {
  readonly seq: number;
  readonly at: string;
  readonly label: string;
}

export interface WorkAvailability {
  readonly available: boolean;
  readonly sessions: boolean;
  readonly approvalMode: ApprovalMode;
  /** A task may start without a site. */
  readonly semSite: boolean;
  /** Tasks take attachments. */
  readonly anexos: boolean;
  readonly sandbox: boolean;
}

// The live browser view.

export interface LiveState {
  /** "utilizador" while the user controls the browser; any other value: the agent. */
  readonly controlador?: string;
  /** End of the user's control, epoch milliseconds. */
  readonly ate?: number;
  readonly pedido?: { readonly motivo?: string };
  readonly sitePendente?: { readonly origem?: string };
  readonly sessaoOferecida?: string[];
  readonly pagina?: string;
}

export type LiveMessage =
  | { readonly t: "estado"; readonly estado: LiveState }
  | {
      readonly t: "frame";
      readonly jpeg: string;
      readonly w: number;
      readonly h: number;
      readonly vw: number;
      readonly vh: number;
      readonly tapado: boolean;
    }
  | { readonly t: "aviso"; readonly mensagem: string }
  | { readonly t: "fim" };

export type MouseButton = "esquerdo" | "meio" | "direito";

export type LiveInput =
  | { readonly t: "rato"; readonly acao: "mover"; readonly x: number; readonly y: number }
  | {
      readonly t: "rato";
      readonly acao: "clique" | "premir" | "largar";
      readonly x: number;
      readonly y: number;
      readonly botao: MouseButton;
      readonly cliques: 1 | 2 | 3;
    }
  | { readonly t: "roda"; readonly x: number; readonly y: number; readonly dx: number; readonly dy: number }
  | {
      readonly t: "tecla";
      readonly tecla: string;
      readonly mods?:
        | { readonly ctrl: boolean; readonly meta: boolean; readonly shift: boolean }
        | { readonly shift: boolean; readonly alt: boolean };
    }
  | { readonly t: "texto"; readonly texto: string };

export type LiveCommand =
  | { readonly tipo: "assumir" }
  | { readonly tipo: "devolver" }
  | { readonly tipo: "entrada"; readonly eventos: readonly LiveInput[] }
  | { readonly tipo: "autorizar-site"; readonly origem: string; readonly aceitar: boolean }
  | { readonly tipo: "guardar-sessao"; readonly origem: string; readonly guardar: boolean };
