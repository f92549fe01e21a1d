// The result's parts that the task view derives from the events: the draft being written, what may be missing,
// the suggested document, the numbered sources linked in the text, and the note about what was created.

import type { WorkEvent, WorkFile, WorkTask } from "../records";
import type { DocumentFormat } from "../texts";

export interface DeliverableCounts {
  readonly images: number;
  readonly others: number;
}

const MAX_GAPS = 3;
const DOCUMENT_FORMATS: readonly string[] = ["docx", "xlsx", "pptx"] satisfies DocumentFormat[];

function isFinalAgentMessage(event: WorkEvent): boolean {
  return event.tipo === "mensagem" && event.autor === "agente" && event.final === true;
}

function newestFinalMessage(events: readonly WorkEvent[]): WorkEvent | undefined {
  for (let i = events.length - 1; i >= 0; i--) {
    const event = events[i] as WorkEvent;
    if (isFinalAgentMessage(event)) return event;
  }
  return undefined;
}

/** The answer being written, from "resposta" events; null when there is none or it is empty. */
export function draftAnswer(events: readonly WorkEvent[]): string | null {
  let draft: { id: unknown; chars: string[] } | null = null;
  for (const event of events) {
    if (isFinalAgentMessage(event)) {
      draft = null;
      continue;
    }
    if (event.tipo !== "resposta") continue;
    if (event.fase === "descartada") {
      if (draft !== null && event.id === draft.id) draft = null;
      continue;
    }
    const desde = typeof event.desde === "number" && Number.isFinite(event.desde) ? event.desde : 0;
    // Offsets count characters, not UTF-16 units, so a cut never splits an emoji.
    const texto = Array.from(event.texto ?? "");
    if (draft === null || event.id !== draft.id) {
      if (desde === 0) draft = { id: event.id, chars: texto };
      continue;
    }
    if (desde <= draft.chars.length) draft = { id: draft.id, chars: [...draft.chars.slice(0, desde), ...texto] };
  }
  const text = draft?.chars.join("") ?? "";
  return text === "" ? null : text;
}

function fromFinalOrTask(events: readonly WorkEvent[], task: WorkTask, key: "verificacao" | "sugestao"): unknown {
  const message = newestFinalMessage(events);
  return message?.[key] ?? task[key];
}

/** What the check of the answer says may be missing: at most 3 non-blank texts. */
export function resultGaps(events: readonly WorkEvent[], task: WorkTask): string[] {
  const check = fromFinalOrTask(events, task, "verificacao");
  if (typeof check !== "object" || check === null) return [];
  const lacunas = (check as { lacunas?: unknown }).lacunas;
  if (!Array.isArray(lacunas)) return [];
  return lacunas
    .filter((gap): gap is string => typeof gap === "string" && gap.trim() !== "")
    .slice(0, MAX_GAPS)
    .map((gap) => gap.trim());
}

/** The document that the agent suggests making from the result, when it is one that can be offered. */
export function suggestedFormat(events: readonly WorkEvent[], task: WorkTask): DocumentFormat | null {
  const format = fromFinalOrTask(events, task, "sugestao");
  return typeof format === "string" && DOCUMENT_FORMATS.includes(format) ? (format as DocumentFormat) : null;
}

const SOURCES_HEADING = /^#{1,4}[ \t]+fontes[ \t]*$/i;
const SOURCE_LINE = /^\s*(\d{1,2})[.)][ \t]*\[[^\]\n]*\]\((https?:\/\/[^\s()<>]+)\)/i;
const CITATION = /\[(\d{1,2})\](?![(:])/g;

/** Turns each "[n]" above a "Fontes" section into a link to that section's n-th address. */
export function linkSources(text: string): string {
  const lines = text.split("\n");
  const heading = lines.findIndex((line) => SOURCES_HEADING.test(line.trim()));
  if (heading < 0) return text;
  const addresses = new Map<string, string>();
  for (const line of lines.slice(heading)) {
    const match = SOURCE_LINE.exec(line);
    if (match === null) continue;
    const [, number, url] = match as unknown as [string, string, string];
    const key = String(Number(number));
    if (!addresses.has(key)) addresses.set(key, url);
  }
  if (addresses.size === 0) return text;
  const body = lines
    .slice(0, heading)
    .join("\n")
    .replace(CITATION, (whole, number: string) => {
      const url = addresses.get(String(Number(number)));
      // Only the closing bracket is escaped: here a backslash before "[" opens display math.
      return url === undefined ? whole : `[[${number}\\]](${url})`;
    });
  return `${body}\n${lines.slice(heading).join("\n")}`;
}

const NO_IMAGE = /(?:n[ãa]o foi criada nenhuma imagem|nenhuma imagem (?:foi )?criada)\.?/giu;
const NO_FILE = /(?:n[ãa]o foi criado nenhum ficheiro|nenhum ficheiro (?:foi )?criado)\.?/giu;

/** Drops the phrases saying that nothing was created when the task did create images or files. */
export function dropNothingCreated(text: string, counts: DeliverableCounts): string {
  let cut = text;
  if (counts.images > 0) cut = cut.replace(NO_IMAGE, "");
  if (counts.others > 0) cut = cut.replace(NO_FILE, "");
  if (cut === text) return text;
  return cut
    .split(/\r?\n/)
    .map((line) =>
      line
        .replace(/\s+/gu, " ")
        .trim()
        .replace(/\s*[:—–-]$/u, ""),
    )
    .filter((line) => line !== "")
    .join("\n");
}

/** Images and other files created, each file id once: the file list's, then the file events' not in it. */
export function deliverableCounts(files: readonly WorkFile[], events: readonly WorkEvent[]): DeliverableCounts {
  const mimes = new Map<string, string>();
  for (const file of files) if (!mimes.has(file.id)) mimes.set(file.id, file.mime);
  for (const event of events) {
    if (event.tipo !== "ficheiro" || !event.id || mimes.has(event.id)) continue;
    mimes.set(event.id, event.mime ?? "");
  }
  let images = 0;
  for (const mime of mimes.values()) if (mime.startsWith("image/")) images++;
  return { images, others: mimes.size - images };
}

/** "2 imagens e 1 ficheiro criados", "1 imagem criada", "3 ficheiros criados"; empty when nothing was counted. */
export function deliverablesSentence({ images, others }: DeliverableCounts): string {
  const imageText = images === 1 ? "1 imagem" : `${images} imagens`;
  const fileText = others === 1 ? "1 ficheiro" : `${others} ficheiros`;
  if (images > 0 && others > 0) return `${imageText} e ${fileText} criados`;
  if (images > 0) return `${imageText} ${images === 1 ? "criada" : "criadas"}`;
  if (others > 0) return `${fileText} ${others === 1 ? "criado" : "criados"}`;
  return "";
}

/** The calm note: what was created, then the note or error without "parei:" and without empty lines. */
export function calmNoteText(text: string, counts: DeliverableCounts, hasDeliverables: boolean): string {
  const cleaned = dropNothingCreated(text, counts)
    .split(/\r?\n/)
    .map((line) => line.trim().replace(/^parei:\s*/iu, ""))
    .filter((line) => line !== "")
    .join(" ");
  const capitalised = cleaned.charAt(0).toLocaleUpperCase("pt-PT") + cleaned.slice(1);
  const sentence = hasDeliverables ? deliverablesSentence(counts) : "";
  return [sentence, capitalised].filter((part) => part !== "").join(". ");
}
