/** The document kinds the service renders from a reply. */
export const documentFormats = ["pdf", "docx", "pptx", "xlsx"] as const;
export type DocumentFormat = (typeof documentFormats)[number];
