import { readWorkEvents } from "./eventValidators";
import { readPlanItems } from "./readPlanItems";
import type {
  ApprovalMode,
  PendingApproval,
  TaskAttachment,
  TaskConnector,
  TaskScheduleRef,
  WorkControl,
  WorkProcessor,
  WorkQuestion,
  WorkTask,
  WorkTaskSession,
  WorkTaskSessionDetail,
} from "./records";
import {
  copyOf,
  isObject,
  isoFromEpochMs,
  keepString,
  keepText,
  readBool,
  readId,
  readNumber,
  readText,
  readTextList,
} from "./values";
import type { JsonObject } from "./values";

// Every validator answers a well-formed record, a default or null; none of them throws.

export function readApprovalMode(value: unknown): ApprovalMode {
  return value === "automatico" ? "automatico" : "manual";
}

const TASK_OPTIONAL_TEXTS = ["estado", "estadoTarefa", "url", "nota", "resumo", "motivo", "esperaAte", "resultLabel"];

export function readWorkTask(value: unknown): WorkTask | null {
  if (!isObject(value)) return null;
  const id = readId(value.id);
  if (id === undefined) return null;
  const task = copyOf(value);
  task.id = id;
  task.status = readText(value.status) ?? "queued";
  for (const key of TASK_OPTIONAL_TEXTS) keepText(task, key, value[key]);
  const conversationId = readId(value.conversationId);
  if (conversationId === undefined) delete task.conversationId;
  else task.conversationId = conversationId;
  task.goal = readText(value.goal) ?? "";
  task.sites = readTextList(value.sites);
  task.result = readText(value.result) ?? "";
  task.error = readText(value.error) ?? "";
  task.sessionId = readId(value.sessionId) ?? null;
  task.steps = readTextList(value.steps);
  task.tokens = readNumber(value.tokens) ?? 0;
  task.screenshot = readText(value.screenshot) || null;
  task.pending = readPendingApproval(value.pending);
  task.question = readWorkQuestion(value.question);
  task.controlo = readWorkControl(value.controlo);
  task.sessoesGuardadas = readTextList(value.sessoesGuardadas);
  task.conectores = readItemsWithId(value.conectores, readTaskConnector);
  task.conectoresPedidos = Array.isArray(value.conectoresPedidos) ? readTextList(value.conectoresPedidos) : null;
  task.agendamento = readScheduleRef(value.agendamento);
  task.anexos = readItemsWithId(value.anexos, readAttachment);
  task.approvalMode = readApprovalMode(value.approvalMode);
  task.pausa = readBool(value.pausa);
  task.retomada = readBool(value.retomada);
  task.processor = readProcessor(value.processor);
  return task as WorkTask;
}

function readItemsWithId<T>(value: unknown, read: (item: JsonObject, id: string) => T): T[] {
  if (!Array.isArray(value)) return [];
  const items: T[] = [];
  for (const item of value) {
    if (!isObject(item)) continue;
    const id = readId(item.id);
    if (id !== undefined) items.push(read(item, id));
  }
  return items;
}

function readTaskConnector(item: JsonObject, id: string): TaskConnector {
  return { ...item, id, nome: readText(item.nome) ?? id };
}

function readAttachment(item: JsonObject, id: string): TaskAttachment {
  return {
    ...item,
    id,
    nome: readText(item.nome) ?? "Anexo",
    mime: readText(item.mime) ?? "application/octet-stream",
    bytes: readNumber(item.bytes) ?? 0,
  };
}

function readScheduleRef(value: unknown): TaskScheduleRef | null {
  if (!isObject(value)) return null;
  const id = readId(value.id);
  return id === undefined ? null : { ...value, id, titulo: readText(value.titulo) ?? "" };
}

function readProcessor(value: unknown): WorkProcessor | null {
  if (!isObject(value)) return null;
  const model = readId(value.model);
  if (model === undefined) return null;
  return { ...value, model, base: readText(value.base) ?? "", providers: readTextList(value.providers) };
}

export function readWorkControl(value: unknown): WorkControl | null {
  if (!isObject(value)) return null;
  return {
    ...value,
    id: readText(value.id) ?? "",
    motivo: readText(value.motivo) ?? "",
    site: readText(value.site) ?? "",
    desde: readText(value.desde) ?? "",
  };
}

const APPROVAL_REQUIRED_TEXTS = ["action", "label", "site"];
const APPROVAL_OPTIONAL_TEXTS = [
  "value",
  "detail",
  "text",
  "name",
  "href",
  "method",
  "currentOrigin",
  "targetOrigin",
  "reason",
  "classe",
  "escalada",
  "ferramenta",
];
const APPROVAL_DEFAULT_EMPTY = ["action", "label", "site", "value", "detail"];
const APPROVAL_FLAGS = ["approved", "mismatch", "submit", "crossOrigin"];

export function readPendingApproval(value: unknown): PendingApproval | null {
  if (!isObject(value)) return null;
  const id = readId(value.id);
  if (id === undefined) return null;
  const approval = copyOf(value);
  approval.id = id;
  for (const key of APPROVAL_REQUIRED_TEXTS) {
    if (Object.hasOwn(value, key)) approval[key] = readText(value[key]) ?? "";
  }
  for (const key of APPROVAL_OPTIONAL_TEXTS) {
    if (Object.hasOwn(value, key)) keepText(approval, key, value[key]);
  }
  for (const key of APPROVAL_DEFAULT_EMPTY) approval[key] ??= "";

  const expiresAt = readExpiresAt(value.expiresAt);
  if (expiresAt === undefined) delete approval.expiresAt;
  else approval.expiresAt = expiresAt;
  approval.pausada = readBool(value.pausada);
  approval.highlight = readHighlight(value.highlight);
  approval.riskReasons = readTextList(value.riskReasons);
  if (value.risk !== "high" && value.risk !== "normal") delete approval.risk;
  for (const key of APPROVAL_FLAGS) {
    if (typeof value[key] !== "boolean") delete approval[key];
  }
  if (!isObject(value.form) || !Array.isArray(value.form.fields)) delete approval.form;
  if (!isObject(value.conector)) delete approval.conector;
  return approval as PendingApproval;
}

function readExpiresAt(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  // A deadline outside the range of a date is no deadline at all.
  if (typeof value === "number") return isoFromEpochMs(value);
  return undefined;
}

function readHighlight(value: unknown): [number, number, number, number] | null {
  if (!Array.isArray(value) || value.length !== 4) return null;
  const numbers = value.map(readNumber);
  if (numbers.some((n) => n === undefined)) return null;
  return numbers as [number, number, number, number];
}

export function readWorkQuestion(value: unknown): WorkQuestion | null {
  if (!isObject(value)) return null;
  const id = readId(value.id);
  if (id === undefined) return null;
  const question = copyOf(value);
  question.id = id;
  question.texto = readText(value.texto) ?? "";
  const opcoes = readTextList(value.opcoes).filter((option) => option.trim() !== "");
  if (opcoes.length > 0) question.opcoes = opcoes;
  else delete question.opcoes;
  const origem = readText(value.origem);
  if (origem) question.origem = origem;
  else delete question.origem;
  return question as WorkQuestion;
}

export function readWorkTaskSession(value: unknown): WorkTaskSession | null {
  if (!isObject(value)) return null;
  const id = readId(value.id);
  if (id === undefined) return null;
  const session = copyOf(value);
  session.id = id;
  session.conversationId = readId(value.conversationId) ?? null;
  session.titulo = readText(value.titulo) ?? "Tarefa VornWork";
  session.estado = readText(value.estado) ?? "queued";
  session.modoAprovacao = readApprovalMode(value.modoAprovacao);
  session.criadaEm = readText(value.criadaEm) ?? "";
  session.atualizadaEm = readText(value.atualizadaEm) ?? "";
  session.execucoes = readNumber(value.execucoes) ?? 0;
  session.tarefa = readId(value.tarefa) ?? null;
  session.plano = readPlanItems(value.plano);
  session.pergunta = readWorkQuestion(value.pergunta);
  session.seq = readNumber(value.seq) ?? 0;
  keepString(session, "motivo");
  keepString(session, "esperaAte");
  return session as WorkTaskSession;
}

export function readWorkTaskSessionDetail(value: unknown): WorkTaskSessionDetail | null {
  if (!isObject(value)) return null;
  const sessao = readWorkTaskSession(value.sessao);
  if (sessao === null) return null;
  return { ...value, sessao, eventos: readWorkEvents(value.eventos) };
}
