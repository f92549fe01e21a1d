import { describe, expect, it } from "vitest";
import { checkUrl, safeSourceUrl } from "./urlCheck";

describe("checkUrl", () => {
  it.each([
    ["https://exemplo.pt/a?b=1", "https://exemplo.pt/a?b=1"],
    ["HTTP://EXEMPLO.PT", "HTTP://EXEMPLO.PT"],
    ["mailto:ana@exemplo.pt", "mailto:ana@exemplo.pt"],
    ["tel:+351210000000", "tel:+351210000000"],
    ["/chat/1", "/chat/1"],
    ["#secao", "#secao"],
    ["./a", "./a"],
    ["../b", "../b"],
    ["exemplo.pt/pagina", "exemplo.pt/pagina"],
    ["javascript:alert(1)", null],
    ["JavaScript:alert(1)", null],
    ["java\tscript:alert(1)", null],
    [" \u0001javascript:alert(1)", null],
    ["data:text/html,<b>x</b>", null],
    ["vbscript:msgbox", null],
    ["file:///etc/passwd", null],
    ["", null],
    [" \n\t", null],
    ["https://exemplo.pt/a b", "https://exemplo.pt/ab"],
  ])("%j → %j", (target, expected) => {
    expect(checkUrl(target)).toBe(expected);
  });
});

describe("safeSourceUrl", () => {
  it.each([
    ["https://fonte.pt/artigo", "https://fonte.pt/artigo"],
    ["http://fonte.pt", "http://fonte.pt/"],
    ["javascript:alert(1)", null],
    ["mailto:a@b.pt", null],
    ["/relativo", null],
    [undefined, null],
    [42, null],
  ])("%j → %j", (url, expected) => {
    expect(safeSourceUrl(url)).toBe(expected);
  });
});
