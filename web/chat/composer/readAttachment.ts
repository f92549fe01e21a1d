import type { Attachment } from "../records";

/** The `attachment` of an upload answer, when it has the fields a message part needs. */
export function readAttachment(value: unknown): Attachment | null {
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  const { id, fileName, mediaType, documentId } = record;
  if (typeof id !== "string" || id === "" || typeof fileName !== "string" || typeof mediaType !== "string") return null;
  const attachment: Attachment = { id, fileName, mediaType };
  if (typeof documentId === "string" && documentId !== "") attachment.documentId = documentId;
  return attachment;
}
