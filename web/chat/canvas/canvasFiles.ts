import type { CanvasDocument } from "../markdown/artifacts";

// The file a canvas document downloads as.

const codeExtensions: Readonly<Record<string, string>> = {
  javascript: "js",
  js: "js",
  typescript: "ts",
  ts: "ts",
  tsx: "tsx",
  jsx: "jsx",
  python: "py",
  py: "py",
  rust: "rs",
  go: "go",
  java: "java",
  c: "c",
  cpp: "cpp",
  csharp: "cs",
  ruby: "rb",
  php: "php",
  swift: "swift",
  kotlin: "kt",
  sql: "sql",
  bash: "sh",
  sh: "sh",
  shell: "sh",
  json: "json",
  yaml: "yaml",
  html: "html",
  css: "css",
};

export function canvasExtension(doc: Pick<CanvasDocument, "kind" | "language">): string {
  if (doc.kind !== "code") return "md";
  return Object.hasOwn(codeExtensions, doc.language ?? "") ? (codeExtensions[doc.language ?? ""] ?? "txt") : "txt";
}

/** The title's letters, digits, blanks, "_" and "-" (else "canvas"), a dot and the extension. */
export function canvasFileName(title: string, doc: Pick<CanvasDocument, "kind" | "language">): string {
  const kept = title
    .normalize("NFC")
    .replace(/[^\p{L}\p{Nd} _-]/gu, "")
    .trim();
  return `${kept === "" ? "canvas" : kept}.${canvasExtension(doc)}`;
}
