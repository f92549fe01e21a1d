// A task file as a "ficheiro" event announces it, before the file list has it.

import type { WorkEvent, WorkFile } from "../records";
import { isPreviewImage } from "./fileKinds";

const MAX_PAGES = 3;

export function fileFromEvent(event: WorkEvent, sessionId: string): WorkFile | null {
  const id = event.id;
  if (!id) return null;
  const url = `/api/work/files/${encodeURIComponent(id)}`;
  const mime = event.mime ?? "";
  let paginas: string[] = [];
  if (event.paginas !== undefined) {
    const n = Math.max(0, Math.min(Math.floor(event.paginas), MAX_PAGES));
    paginas = Array.from({ length: n }, (_, i) => `${url}/preview/${i + 1}`);
  } else if (isPreviewImage(mime)) {
    paginas = [`${url}/preview/1`];
  }
  const file: WorkFile = {
    id,
    sessaoId: sessionId,
    tarefa: event.tarefa ?? null,
    nome: event.nome ?? "",
    mime,
    tamanho: event.tamanho ?? 0,
    sha256: "",
    origem: event.origem ?? "servidor",
    criadoEm: event.em,
    url,
    previa: { pdf: event.pdf === true ? `${url}/preview/pdf` : null, paginas },
    naBiblioteca: false,
  };
  return event.largura !== undefined && event.altura !== undefined
    ? { ...file, largura: event.largura, altura: event.altura }
    : file;
}
