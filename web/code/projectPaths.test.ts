import { describe, expect, it } from "vitest";
import { projectRelativePath, resolveProjectPath, shellQuote } from "./projectPaths";

describe("resolveProjectPath", () => {
  it.each<[string, string, string]>([
    ["/home/dev/proj", "src/a.ts", "/home/dev/proj/src/a.ts"],
    ["/home/dev/proj/", "./src/../b.ts", "/home/dev/proj/b.ts"],
    ["/home/dev/proj", ".", "/home/dev/proj"],
    ["/home/dev/proj", "", "/home/dev/proj"],
    ["/home/dev/proj", "/home/dev/proj/x", "/home/dev/proj/x"],
    ["/home/dev/proj", "a\\..\\..\\b", "/home/dev/proj/a\\..\\..\\b"],
    ["/home/dev/proj", "~/x", "/home/dev/proj/~/x"],
    ["/", "etc/passwd", "/etc/passwd"],
    ["C:\\proj", "src\\a.ts", "C:/proj/src/a.ts"],
    ["C:\\proj", "C:/PROJ/x", "C:/PROJ/x"],
    ["\\\\srv\\share\\proj", "a", "//srv/share/proj/a"],
  ])("in %s, %j is %s", (folder, path, result) => {
    expect(resolveProjectPath(folder, path)).toBe(result);
  });

  it.each<[string, string, string]>([
    ["/home/dev/proj", "../x", "caminho fora do projeto: ../x"],
    ["/home/dev/proj", "src/../../proj2/a", "caminho fora do projeto: src/../../proj2/a"],
    ["/home/dev/proj", "/home/dev/proj2/a", "caminho fora do projeto: /home/dev/proj2/a"],
    ["/home/dev/proj", "/etc/passwd", "caminho fora do projeto: /etc/passwd"],
    ["/home/dev/proj", "/home/dev/Proj/a", "caminho fora do projeto: /home/dev/Proj/a"],
    ["/home/dev/proj", "a\0/../../etc", "Caminho inválido."],
    ["C:\\proj", "../x", "caminho fora do projeto: ../x"],
    ["C:\\proj", "/etc/passwd", "caminho fora do projeto: /etc/passwd"],
    ["C:\\proj", "D:/x", "caminho fora do projeto: D:/x"],
    ["C:\\proj", "a:b", "Caminho Windows inválido."],
    ["C:\\proj", "docs/nul.txt", "Caminho inválido."],
    ["C:\\proj", "COM1", "Caminho inválido."],
  ])("in %s, %j is refused with %j", (folder, path, text) => {
    expect(() => resolveProjectPath(folder, path)).toThrow(text);
  });
});

describe("projectRelativePath and shellQuote", () => {
  it.each<[string, string, string]>([
    ["/home/dev/proj", "/home/dev/proj", "."],
    ["/home/dev/proj/", "/home/dev/proj/src/a.ts", "src/a.ts"],
    ["C:\\proj", "C:/proj/src/a.ts", "src/a.ts"],
  ])("in %s, %s is %s", (folder, p, rel) => {
    expect(projectRelativePath(folder, p)).toBe(rel);
  });

  it.each<[string, string]>([
    ["a b", "'a b'"],
    ["it's", "'it'\\''s'"],
    ["$(rm -rf /)", "'$(rm -rf /)'"],
    ["", "''"],
  ])("quotes %j as %s", (text, quoted) => {
    expect(shellQuote(text)).toBe(quoted);
  });
});
