// The artifacts as the service sends them, and what the artifacts panel shows of each.

export type Artifact = {
  id: string;
  title: string;
  /** "code", or another kind shown as a document. */
  kind: string;
  language: string | null;
  content: string;
  conversationId?: string;
  updatedAt: string;
};

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function readArtifact(value: unknown): Artifact | null {
  if (!isObject(value) || typeof value.id !== "string" || value.id === "") return null;
  const artifact: Artifact = {
    id: value.id,
    title: text(value.title),
    kind: text(value.kind),
    language: typeof value.language === "string" && value.language !== "" ? value.language : null,
    content: text(value.content),
    updatedAt: text(value.updatedAt),
  };
  if (typeof value.conversationId === "string" && value.conversationId !== "")
    artifact.conversationId = value.conversationId;
  return artifact;
}

export function readArtifacts(value: unknown): Artifact[] {
  return Array.isArray(value)
    ? value.map(readArtifact).filter((artifact): artifact is Artifact => artifact !== null)
    : [];
}

const codePoints = (value: string) => Array.from(value);

/** A short plain-text glimpse of the content: no code blocks, marks, links or repeated blanks, at most 180 characters. */
export function artifactExcerpt(content: string): string {
  const plain = content
    .replace(/```[\s\S]*?(?:```|$)/g, " ")
    .replace(/^[ \t]*#{1,6}[ \t]*/gm, "")
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/[*_`>]/g, "")
    .replace(/\s+/g, " ")
    .trim();
  return codePoints(plain).slice(0, 180).join("");
}

const countFormat = new Intl.NumberFormat("pt-PT");
// pt-PT writes a day with a short month as "3/06"; the panel wants the month's name, so the two are joined here.
const dayFormat = new Intl.DateTimeFormat("pt-PT", { day: "numeric" });
const monthFormat = new Intl.DateTimeFormat("pt-PT", { month: "short" });

/** "python · 1 234 caracteres · 3 jun." (the date left out when the service's one cannot be read). */
export function artifactFacts(artifact: Pick<Artifact, "kind" | "language" | "content" | "updatedAt">): string {
  const kind = artifact.kind === "code" ? (artifact.language ?? "código") : "documento";
  const facts = `${kind} · ${countFormat.format(codePoints(artifact.content).length)} caracteres`;
  const updated = Date.parse(artifact.updatedAt);
  return Number.isNaN(updated) ? facts : `${facts} · ${dayFormat.format(updated)} ${monthFormat.format(updated)}`;
}
