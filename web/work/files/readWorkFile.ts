// A file of the session's file list, as the views can rely on it.

import type { WorkFile } from "../records";

function text(value: unknown, fallback = ""): string {
  return typeof value === "string"
    ? value
    : typeof value === "number" && Number.isFinite(value)
      ? String(value)
      : fallback;
}

function size(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : undefined;
}

/** Missing or mistyped values take their defaults; an entry without an id is dropped. */
export function readWorkFile(raw: unknown): WorkFile | null {
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) return null;
  const src = raw as Record<string, unknown>;
  const id = text(src.id);
  if (id === "") return null;
  const previa = typeof src.previa === "object" && src.previa !== null ? (src.previa as Record<string, unknown>) : {};
  const paginas = Array.isArray(previa.paginas)
    ? previa.paginas.filter((page): page is string => typeof page === "string").slice(0, 3)
    : [];
  const file: WorkFile = {
    id,
    sessaoId: text(src.sessaoId),
    tarefa: typeof src.tarefa === "string" ? src.tarefa : null,
    nome: text(src.nome),
    mime: text(src.mime),
    tamanho: size(src.tamanho) ?? 0,
    sha256: text(src.sha256),
    origem: text(src.origem, "servidor"),
    criadoEm: text(src.criadoEm),
    url: text(src.url, `/api/work/files/${encodeURIComponent(id)}`),
    previa: { pdf: typeof previa.pdf === "string" ? previa.pdf : null, paginas },
    naBiblioteca: src.naBiblioteca === true,
  };
  const largura = size(src.largura);
  const altura = size(src.altura);
  return largura !== undefined && altura !== undefined ? { ...file, largura, altura } : file;
}
