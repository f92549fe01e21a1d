import { documentStateLabels, libraryTexts } from "./libraryTexts";

export type LibraryDocument = {
  id: string;
  title: string;
  fileAsset: { fileName: string; bytes: number };
  status: string;
  chunkCount: number;
  createdAt: string;
  conversationId?: string;
};

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const count = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0;
const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * The documents of a GET /api/documents answer, or null when the answer has no list. An entry without an id cannot
 * be opened or deleted and is left out; other missing fields read as empty.
 */
export function readDocuments(answer: unknown): LibraryDocument[] | null {
  if (!isRecord(answer) || !Array.isArray(answer.documents)) return null;
  const documents: LibraryDocument[] = [];
  for (const entry of answer.documents as unknown[]) {
    if (!isRecord(entry) || typeof entry.id !== "string" || entry.id === "") continue;
    const asset = isRecord(entry.fileAsset) ? entry.fileAsset : {};
    const document: LibraryDocument = {
      id: entry.id,
      title: text(entry.title),
      fileAsset: { fileName: text(asset.fileName), bytes: count(asset.bytes) },
      status: text(entry.status),
      chunkCount: count(entry.chunkCount),
      createdAt: text(entry.createdAt),
    };
    if (typeof entry.conversationId === "string" && entry.conversationId !== "") {
      document.conversationId = entry.conversationId;
    }
    documents.push(document);
  }
  return documents;
}

// One decimal always, so 1 MiB and a byte more reads "1,0 MB", with the pt-PT decimal comma.
const megabytes = new Intl.NumberFormat("pt-PT", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function formatFileSize(bytes: number): string {
  if (bytes > 1048576) return `${megabytes.format(bytes / 1048576)} MB`;
  return `${String(Math.max(1, Math.round(bytes / 1024)))} KB`;
}

const dateFormat = new Intl.DateTimeFormat("pt-PT");

/** The meta line: size, the excerpt count once indexed, and the date (left out when it cannot be read). */
export function documentMeta(document: LibraryDocument): string {
  const parts = [formatFileSize(document.fileAsset.bytes)];
  if (document.status === "ready") parts.push(`${String(document.chunkCount)}${libraryTexts.excerpts}`);
  const created = new Date(document.createdAt);
  if (document.createdAt !== "" && !Number.isNaN(created.getTime())) parts.push(dateFormat.format(created));
  return parts.join(" · ");
}

export function documentBadge(status: string): { label: string; failed: boolean } {
  const label = (Object.hasOwn(documentStateLabels, status) ? documentStateLabels[status] : undefined) ?? status;
  return { label, failed: status === "failed" };
}

export function documentMatches(document: LibraryDocument, search: string): boolean {
  if (search === "") return true;
  const haystack = `${document.title} ${document.fileAsset.fileName}`.toLocaleLowerCase("pt-PT");
  return haystack.includes(search.toLocaleLowerCase("pt-PT"));
}
