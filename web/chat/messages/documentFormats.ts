import type { DocumentFormat } from "../replyMarkers";

export const documentFormatLabels: Record<DocumentFormat, string> = {
  pdf: "PDF",
  docx: "Word",
  pptx: "PowerPoint",
  xlsx: "Excel",
};

/** The export menu's entries, in order. */
export const exportFormats: ReadonlyArray<[DocumentFormat, string]> = [
  ["pdf", "PDF"],
  ["docx", "Word (.docx)"],
  ["pptx", "PowerPoint (.pptx)"],
  ["xlsx", "Excel (.xlsx)"],
];

export type ExportDocHandler = (format: DocumentFormat, title: string, markdown: string) => void;
