import { describe, expect, it } from "vitest";
import { extractHttpsUrls } from "./extractHttpsUrls";

describe("extractHttpsUrls", () => {
  it.each([
    ["none", "Compara os preços em lojas.", []],
    ["http is not taken", "Vê http://a.pt e https://b.pt", ["https://b.pt"]],
    [
      "the same address twice, once before ').'",
      "Começa em (https://loja.pt/a). Depois volta a https://loja.pt/a",
      ["https://loja.pt/a"],
    ],
    ["trailing punctuation of every kind", "https://a.pt/x?!; https://b.pt/y],", ["https://a.pt/x", "https://b.pt/y"]],
    [
      "separated by commas and line breaks",
      "https://a.pt,https://b.pt\nhttps://c.pt",
      ["https://a.pt", "https://b.pt", "https://c.pt"],
    ],
    ["cut at quotes and angle brackets", `<https://a.pt/p>"https://b.pt/'q'"`, ["https://a.pt/p", "https://b.pt/"]],
    ["any letter case", "HTTPS://Loja.PT/Caminho", ["HTTPS://Loja.PT/Caminho"]],
    ["a query and a fragment stay", "https://a.pt/p?q=1&r=2#s.", ["https://a.pt/p?q=1&r=2#s"]],
    ["a comma inside an address stays", "https://a.pt/x,y.", ["https://a.pt/x,y"]],
    ["nothing after the scheme", "https://.", []],
  ] as const)("%s", (_name, text, expected) => {
    expect(extractHttpsUrls(text)).toEqual(expected);
  });
});
