import { describe, expect, it } from "vitest";
import { canvasExtension, canvasFileName } from "./canvasFiles";

describe("canvasExtension", () => {
  it.each([
    ["python", "py"],
    ["py", "py"],
    ["typescript", "ts"],
    ["tsx", "tsx"],
    ["csharp", "cs"],
    ["shell", "sh"],
    ["yaml", "yaml"],
    ["text", "txt"],
    ["constructor", "txt"],
    [undefined, "txt"],
  ])("code in %s downloads as .%s", (language, extension) => {
    expect(canvasExtension({ kind: "code", language })).toBe(extension);
  });

  it("a document is Markdown whatever its language", () => {
    expect(canvasExtension({ kind: "markdown", language: "python" })).toBe("md");
  });
});

describe("canvasFileName", () => {
  it.each([
    ["Plano de treino: semana 1/4", "markdown", "Plano de treino semana 14.md"],
    ["Ação rápida_v2-final", "markdown", "Ação rápida_v2-final.md"],
    ["?!/.", "markdown", "canvas.md"],
    ["", "code", "canvas.py"],
    ["  ../../etc/passwd  ", "code", "etcpasswd.py"],
  ] as const)("%j becomes %s", (title, kind, name) => {
    expect(canvasFileName(title, { kind, language: "python" })).toBe(name);
  });
});
