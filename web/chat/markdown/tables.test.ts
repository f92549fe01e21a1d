import { describe, expect, it } from "vitest";
import { parseTable, plainCellText, splitRow } from "./tables";

describe("splitRow", () => {
  it.each([
    ["| a | b |", ["a", "b"]],
    ["a|b", ["a", "b"]],
    ["| a \\| b | c |", ["a | b", "c"]],
    ["||", [""]],
    ["| só |", ["só"]],
  ])("%j", (line, cells) => {
    expect(splitRow(line)).toEqual(cells);
  });
});

describe("parseTable", () => {
  it("reads the header, the alignment and the body", () => {
    const table = parseTable("| N | Nome | Valor | Nota |\n|:--|:--:|--:|---|\n| 1 | a | 2 | x |\n| 2 | b |");
    expect(table).toEqual({
      header: ["N", "Nome", "Valor", "Nota"],
      aligns: ["left", "center", "right", null],
      rows: [
        ["1", "a", "2", "x"],
        ["2", "b"],
      ],
      stacks: true,
    });
  });

  it.each([
    ["two short columns do not stack", "| a | b |\n|--|--|\n| 1 | 2 |", false],
    ["a long body cell stacks two columns", `| a | b |\n|--|--|\n| 1 | ${"x".repeat(61)} |`, true],
    ["one column never stacks for length", `| a |\n|--|\n| ${"x".repeat(80)} |`, false],
    ["without a header the longest row counts", "| 1 | 2 | 3 | 4 |\n| 5 |", true],
  ])("%s", (_name, source, stacks) => {
    expect(parseTable(source).stacks).toBe(stacks);
  });

  it.each([
    ["a single dash is no delimiter", "| a |\n| - |"],
    ["a delimiter row must come second", "| a |"],
  ])("%s: every line is a body row", (_name, source) => {
    const table = parseTable(source);
    expect(table.header).toBeNull();
    expect(table.rows).toHaveLength(source.split("\n").length);
  });
});

describe("plainCellText", () => {
  it.each([
    ["**Preço** (`€`)", "Preço (€)"],
    ["_nota_ e *ênfase*", "nota e ênfase"],
    ["[Fonte](https://a.pt)", "Fonte"],
    ["Área $x^2$", "Área x^2"],
    ["~~velho~~ novo", "velho novo"],
    ["snake_case_name", "snake_case_name"],
    ["  ", ""],
  ])("%j → %j", (cell, text) => {
    expect(plainCellText(cell)).toBe(text);
  });
});
