import { describe, expect, it } from "vitest";
import { diffLines, type DiffLine } from "./diffLines";

const lines = (n: number, prefix: string) => Array.from({ length: n }, (_, i) => `${prefix}${i}`).join("\n");
const kinds = (hunkLines: DiffLine[]) => hunkLines.map((line) => line.tipo[0]).join("");

describe("diffLines", () => {
  it("aligns one changed line with its numbers", () => {
    const result = diffLines("a\nb\nc\n", "a\nq\nc\n");
    expect(result).toEqual({
      blocos: [
        {
          inicioAntes: 1,
          inicioDepois: 1,
          linhas: [
            { tipo: "contexto", texto: "a", antes: 1, depois: 1 },
            { tipo: "removida", texto: "b", antes: 2 },
            { tipo: "adicionada", texto: "q", depois: 2 },
            { tipo: "contexto", texto: "c", antes: 3, depois: 3 },
          ],
        },
      ],
      adicionadas: 1,
      removidas: 1,
      truncado: false,
      semAlteracoes: false,
    });
  });

  it.each([
    ["identical texts", "a\nb", "a\nb"],
    ["only a final line feed apart", "a", "a\n"],
    ["two empty texts", "", ""],
  ])("has no changes for %s", (_name, before, after) => {
    const result = diffLines(before, after);
    expect(result.blocos).toEqual([]);
    expect(result.semAlteracoes).toBe(true);
    expect([result.adicionadas, result.removidas, result.truncado]).toEqual([0, 0, false]);
  });

  it.each([
    ["a new file", "", "x\ny", "aa", 1, 1],
    ["an emptied file", "x\ny", "", "rr", 1, 1],
    ["a line added at the end", "a\nb", "a\nb\nc", "cca", 1, 1],
    ["a carriage return kept in its line", "a\r\nb", "a\nb", "rac", 1, 1],
  ])("diffs %s", (_name, before, after, marks, startOld, startNew) => {
    const [hunk, ...rest] = diffLines(before, after).blocos;
    expect(rest).toEqual([]);
    expect(kinds(hunk?.linhas ?? [])).toBe(marks);
    expect([hunk?.inicioAntes, hunk?.inicioDepois]).toEqual([startOld, startNew]);
  });

  it.each([
    ["6 equal lines between two changes form one hunk", 6, 1],
    ["7 equal lines between two changes form two hunks", 7, 2],
  ])("%s", (_name, between, hunks) => {
    const before = ["x", ...Array.from({ length: between }, (_, i) => `s${i}`), "y"].join("\n");
    const after = ["X", ...Array.from({ length: between }, (_, i) => `s${i}`), "Y"].join("\n");
    expect(diffLines(before, after).blocos).toHaveLength(hunks);
  });

  it("starts a later hunk at its own line numbers", () => {
    const before = lines(20, "l");
    const after = before.replace("l15", "novo\nl15");
    const [hunk] = diffLines(before, after).blocos;
    expect([hunk?.inicioAntes, hunk?.inicioDepois]).toEqual([13, 13]);
    expect(hunk?.linhas.find((line) => line.tipo === "adicionada")).toEqual({
      tipo: "adicionada",
      texto: "novo",
      depois: 16,
    });
  });

  it("shows a middle of more than 1,200 lines whole: every removal before every addition", () => {
    const result = diffLines(`topo\n${lines(1201, "a")}\nfim`, `topo\n${lines(3, "b")}\nfim`);
    expect(result.truncado).toBe(true);
    expect([result.removidas, result.adicionadas]).toEqual([1201, 3]);
    const changed = result.blocos.flatMap((hunk) => hunk.linhas).filter((line) => line.tipo !== "contexto");
    expect(kinds(changed)).toBe("r".repeat(1201) + "aaa");
  });

  it("aligns a middle of exactly 1,200 lines", () => {
    const result = diffLines(lines(1200, "a"), lines(1200, "a").replace("a600", "z"));
    expect(result.truncado).toBe(false);
    expect([result.removidas, result.adicionadas]).toEqual([1, 1]);
  });

  it("cuts two different 2,000,000-character files without aligning them", () => {
    const row = "x".repeat(99);
    const before = Array.from({ length: 20_000 }, (_, i) => `${row}${i % 10}`).join("\n");
    const after = Array.from({ length: 20_000 }, (_, i) => `${row}${(i + 1) % 10}`).join("\n");
    expect(before.length).toBeGreaterThan(1_999_000);
    const result = diffLines(before, after);
    expect(result.truncado).toBe(true);
    expect([result.removidas, result.adicionadas]).toEqual([20_000, 20_000]);
  });
});
