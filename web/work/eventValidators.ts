import { readPlanItems } from "./readPlanItems";
import type { WorkEvent } from "./records";
import { copyOf, isObject, keepString, readId, readNumber, readText, readTextList } from "./values";

const EVENT_ID_KEYS = ["tarefa", "id", "chamada", "ticket", "perguntaId", "subagente"];
const EVENT_TEXT_KEYS = [
  "texto",
  "rotulo",
  "resumo",
  "resultado",
  "motivo",
  "nota",
  "mensagem",
  "nome",
  "mime",
  "estado",
  "fase",
  "nomeFerramenta",
  "risco",
  "autor",
  "site",
  "objetivo",
  "titulo",
  "descricao",
  "resposta",
  "decisao",
  "por",
  "razao",
  "origem",
  "url",
  "saida",
  "ate",
  "porque",
  "caminho",
  "cron",
  "fusoHorario",
];
const EVENT_NUMBER_KEYS = ["tamanho", "paginas", "largura", "altura", "passos", "duracaoMs"];
const EVENT_FLAGS = ["erro", "final"];
const EVENT_TYPES_WITH_TEXT = new Set(["passo", "mensagem", "pergunta"]);

/** One event of a session; null without an integer `seq` or a `tipo`. Unknown types pass. */
export function readWorkEvent(value: unknown): WorkEvent | null {
  if (!isObject(value)) return null;
  const seq = readNumber(value.seq);
  if (seq === undefined || !Number.isInteger(seq)) return null;
  const tipo = readText(value.tipo);
  if (!tipo) return null;
  const event = copyOf(value);
  event.seq = seq;
  event.tipo = tipo;
  event.em = readText(value.em) ?? "";

  for (const key of EVENT_ID_KEYS) {
    if (!Object.hasOwn(value, key)) continue;
    const id = readId(value[key]);
    if (id === undefined) delete event[key];
    else event[key] = id;
  }
  for (const key of EVENT_TEXT_KEYS) keepString(event, key);
  for (const key of EVENT_NUMBER_KEYS) {
    if (!Object.hasOwn(value, key)) continue;
    const n = readNumber(value[key]);
    if (n === undefined) delete event[key];
    else event[key] = n;
  }
  for (const key of EVENT_FLAGS) {
    if (Object.hasOwn(value, key) && typeof value[key] !== "boolean") delete event[key];
  }
  if (Object.hasOwn(value, "opcoes")) event.opcoes = readTextList(value.opcoes).filter((o) => o.trim() !== "");
  if (Object.hasOwn(value, "acoes")) event.acoes = readTextList(value.acoes);
  if (Object.hasOwn(value, "itens")) event.itens = readPlanItems(value.itens);
  if (Object.hasOwn(value, "dados") && !isObject(value.dados)) delete event.dados;

  if (tipo === "plano") event.itens ??= [];
  if (tipo === "ferramenta") event.chamada ??= "";
  if (EVENT_TYPES_WITH_TEXT.has(tipo)) event.texto ??= "";
  return event as WorkEvent;
}

/** The valid events of a list, in order; anything but a list gives none. */
export function readWorkEvents(value: unknown): WorkEvent[] {
  if (!Array.isArray(value)) return [];
  const events: WorkEvent[] = [];
  for (const item of value) {
    const event = readWorkEvent(item);
    if (event !== null) events.push(event);
  }
  return events;
}
