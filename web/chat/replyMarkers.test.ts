import { describe, expect, it } from "vitest";
import { extractDocumentOffer, extractSuggestions } from "./replyMarkers";

describe("extractDocumentOffer", () => {
  it.each([
    ["no marker", "Só texto.", "Só texto.", null],
    ["brackets that are no marker, runs of line breaks", "a [[b]]\r\n\r\n\r\nc \n\n", "a [[b]]\n\nc", null],
    ["no brackets, runs of line breaks", "a\n\n\n\nb\n\n", "a\n\nb", null],
    [
      "one marker",
      "Aqui está.\n[[documento:PDF: Relatório anual ]]",
      "Aqui está.",
      { format: "pdf", title: "Relatório anual" },
    ],
    [
      "two markers offer the last",
      "A [[documento:docx:Primeiro]] e B\n\n\n\n[[documento:xlsx:Folha]]  ",
      "A  e B",
      { format: "xlsx", title: "Folha" },
    ],
    ["an unknown format stays", "[[documento:exe:x]]", "[[documento:exe:x]]", null],
    [
      "a title over 120 characters stays",
      `[[documento:pdf:${"a".repeat(121)}]]`,
      `[[documento:pdf:${"a".repeat(121)}]]`,
      null,
    ],
    [
      "120 emoji are 120 characters",
      `[[documento:pdf:${"📄".repeat(120)}]]`,
      "",
      { format: "pdf", title: "📄".repeat(120) },
    ],
  ])("%s", (_name, text, clean, doc) => {
    expect(extractDocumentOffer(text)).toEqual({ clean, doc });
  });
});

describe("extractSuggestions", () => {
  it.each([
    ["no marker", "Olá", "Olá", []],
    ["brackets that are no marker, runs of line breaks", "[[x]]\n\n\nOlá  ", "[[x]]\n\nOlá", []],
    ["no brackets, runs of line breaks", "a\r\n\r\n\r\nb \n", "a\n\nb", []],
    [
      "four items at | keep the first three of 3 to 80 characters",
      "Resposta.\n\n[[sugestões: Mais exemplos | ok | Explica melhor | Resume | Traduz ]]",
      "Resposta.",
      ["Mais exemplos", "Explica melhor", "Resume"],
    ],
    ["commas without a bar", "x [[sugestoes:Um tema, Outro tema]]", "x", ["Um tema", "Outro tema"]],
    ["letter case ignored", "[[SUGESTÕES:abc|def]]", "", ["abc", "def"]],
    ["the last marker counts", "[[sugestões:aaa]] meio [[sugestões:bbb]]", "meio", ["bbb"]],
    ["over 80 characters is dropped", `[[sugestões:${"x".repeat(81)}|curta]]`, "", ["curta"]],
  ])("%s", (_name, text, clean, suggestions) => {
    expect(extractSuggestions(text)).toEqual({ clean, suggestions });
  });

  it("runs of line breaks left by the removal become one blank line", () => {
    expect(extractSuggestions("a\n\n[[sugestões:abc]]\n\n\nb").clean).toBe("a\n\nb");
  });
});
