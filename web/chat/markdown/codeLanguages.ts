// Fence words and the highlight.js language each stands for; any other word is shown without highlighting.

const byLanguage: Record<string, readonly string[]> = {
  bash: ["bash", "sh", "shell", "zsh", "console"],
  c: ["c", "h"],
  cpp: ["cpp", "c++", "cc", "hpp"],
  csharp: ["cs", "csharp", "c#"],
  css: ["css"],
  diff: ["diff", "patch"],
  go: ["go", "golang"],
  java: ["java"],
  javascript: ["js", "javascript", "jsx", "mjs", "cjs"],
  json: ["json", "jsonc"],
  kotlin: ["kotlin", "kt"],
  markdown: ["md", "markdown"],
  php: ["php"],
  python: ["py", "python"],
  ruby: ["rb", "ruby"],
  rust: ["rs", "rust"],
  sql: ["sql"],
  swift: ["swift"],
  typescript: ["ts", "typescript", "tsx"],
  xml: ["html", "xml", "svg", "vue"],
  yaml: ["yaml", "yml"],
};

const byWord = new Map<string, string>(
  Object.entries(byLanguage).flatMap(([language, words]) => words.map((word) => [word, language] as const)),
);

/** A fence's language reduced to its first word: trimmed, lower case, cut at white space or "{". */
export function fenceWord(lang: string): string {
  return (lang.trim().toLowerCase().split(/[\s{]/, 1)[0] ?? "").trim();
}

/** The highlight.js language of a fence's language text, or null. */
export function highlightLanguage(lang: string): string | null {
  return byWord.get(fenceWord(lang)) ?? null;
}
