// What a task file's type allows, and how its type and size read.

import { formatNumber } from "../format";
import type { WorkFile } from "../records";
import { fileTexts } from "./fileTexts";

const WORD = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
const EXCEL = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const POWERPOINT = "application/vnd.openxmlformats-officedocument.presentationml.presentation";

export const mimeLabels: Readonly<Record<string, string>> = {
  "application/pdf": "PDF",
  [WORD]: "Word",
  [EXCEL]: "Excel",
  [POWERPOINT]: "PowerPoint",
  "text/csv": "CSV",
  "text/plain": "Texto",
  "text/markdown": "Markdown",
  "application/json": "JSON",
  "image/png": "PNG",
  "image/jpeg": "JPEG",
  "image/svg+xml": "SVG",
  "application/zip": "ZIP",
};

const LIBRARY_SAVEABLE = new Set([
  "application/pdf",
  WORD,
  "text/csv",
  "text/plain",
  "text/markdown",
  "application/json",
]);
const PREVIEW_IMAGES = new Set(["image/png", "image/jpeg", "image/gif", "image/webp"]);

export function librarySaveable(mime: string): boolean {
  return LIBRARY_SAVEABLE.has(mime);
}

export function isPreviewImage(mime: string): boolean {
  return PREVIEW_IMAGES.has(mime);
}

export function canPreview(file: WorkFile): boolean {
  return file.previa.pdf !== null || file.previa.paginas.length > 0 || isPreviewImage(file.mime);
}

export type FileIconKind = "imagem" | "folha" | "apresentacao" | "documento" | "ficheiro";

export function fileIconKind(mime: string): FileIconKind {
  if (mime.startsWith("image/")) return "imagem";
  if (mime === EXCEL || mime === "text/csv") return "folha";
  if (mime === POWERPOINT) return "apresentacao";
  if (mime === WORD || mime === "application/pdf" || mime.startsWith("text/")) return "documento";
  return "ficheiro";
}

/** "PDF", "Word", …; else the name's extension in capitals; else "Ficheiro". */
export function fileTypeLabel(mime: string, name: string): string {
  const known = mimeLabels[mime];
  if (known) return known;
  const extension = /\.([A-Za-z0-9]{1,5})$/.exec(name);
  return extension?.[1] ? extension[1].toUpperCase() : fileTexts.generic;
}

/** "512 B", "2 KB", "1,5 MB". */
export function formatFileSize(bytes: number): string {
  const n = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  if (n < 1024) return `${Math.round(n)} B`;
  if (n < 1048576) return `${Math.round(n / 1024)} KB`;
  return `${formatNumber(Math.round((n / 1048576) * 10) / 10)} MB`;
}
