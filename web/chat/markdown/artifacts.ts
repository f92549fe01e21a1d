// Turning a reply into a canvas document.

export type CanvasDocument = {
  id: string;
  title: string;
  kind: "code" | "markdown";
  /** Code documents only. */
  language?: string;
  /** Oldest first. */
  versions: string[];
  current: number;
  artifactId?: string;
  conversationId?: string;
};

const singleFence = /^```([\w+-]+)?\n([\s\S]*?)```$/;

const cut = (text: string, length: number) => Array.from(text).slice(0, length).join("");

export function artifactFromText(id: string, text: string, title: string): CanvasDocument {
  const trimmed = text.trim();
  const fence = singleFence.exec(trimmed);
  const body = fence?.[2] ?? "";
  if (fence && body !== "" && body.length > 0.6 * trimmed.length) {
    return { id, title, kind: "code", language: fence[1] ?? "text", versions: [body.replace(/\n$/, "")], current: 0 };
  }
  return { id, title, kind: "markdown", versions: [trimmed], current: 0 };
}

export function documentTitle(text: string): string {
  const heading = /^#{1,3}\s+(.+)$/m.exec(text);
  if (heading) return cut((heading[1] ?? "").trim(), 60);
  const line = text.split(/\r?\n/).find((candidate) => candidate.trim() !== "");
  if (line !== undefined) {
    const cleaned = line.replace(/^[#>*\-\s`]+/, "").trim();
    if (cleaned !== "") return cut(cleaned, 60);
  }
  return "Documento";
}
