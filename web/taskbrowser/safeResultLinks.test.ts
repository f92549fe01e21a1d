import { describe, expect, it } from "vitest";
import { safeResultLinks } from "./safeResultLinks";
import { httpsAddresses, splitSites } from "./taskAddresses";

describe("safeResultLinks", () => {
  it.each([
    ["a plain link", "[Loja](https://loja.example/a)", "[Loja](https://loja.example/a) (loja.example)"],
    [
      "text naming another domain",
      "[banco.example](https://evil.example/x)",
      "[evil.example](https://evil.example/x) (evil.example)",
    ],
    [
      "text naming the parent domain",
      "[loja.example](https://www.loja.example/)",
      "[loja.example](https://www.loja.example/) (www.loja.example)",
    ],
    ["empty text", "[](https://loja.example/)", "[loja.example](https://loja.example/) (loja.example)"],
    [
      "an address in angle brackets with a title",
      '[A](<https://loja.example/a b> "t")',
      "[A](https://loja.example/a%20b) (loja.example)",
    ],
    ["a link that is not http", "[Clica](javascript:alert(1))", "Clica"],
    ["a link with a user name", "[Loja](https://ana@loja.example/)", "Loja (`https://ana@loja.example/`)"],
    ["a plain-http link", "[Loja](http://loja.example/)", "Loja (`http://loja.example/`)"],
    ["a punycode host", "[Banco](https://xn--bnco-9qa.example/)", "Banco (`https://xn--bnco-9qa.example/`)"],
    ["an IP address", "[x](https://10.0.0.1/a)", "x (`https://10.0.0.1/a`)"],
    ["a bare safe address", "Ver https://loja.example/a.", "Ver https://loja.example/a."],
    ["a bare suspicious address", "Ver http://loja.example/a.", "Ver `http://loja.example/a`."],
    ["a bare address with a user", "em https://u:p@x.example/!", "em `https://u:p@x.example/`!"],
    ["an address after a parenthesis stays", "(http://x.example)", "(http://x.example)"],
    ["an address in code stays", "`http://x.example`", "`http://x.example`"],
    ["text without links", "Nada a ver.", "Nada a ver."],
    ["parentheses in the address", "[W](https://w.example/a_(b))", "[W](https://w.example/a_%28b%29) (w.example)"],
  ])("%s", (_name, text, expected) => {
    expect(safeResultLinks(text)).toBe(expected);
  });
});

describe("httpsAddresses and splitSites", () => {
  it.each([
    ["Compra em https://loja.example/a).", ["https://loja.example/a"]],
    [
      "Vai a HTTPS://Loja.example e https://b.example/x?y=1, depois https://c.example]!",
      ["HTTPS://Loja.example", "https://b.example/x?y=1", "https://c.example"],
    ],
    ['"https://a.example/q"<https://b.example>', ["https://a.example/q", "https://b.example"]],
    ["só http://a.example", []],
  ])("%s", (text, addresses) => {
    expect(httpsAddresses(text)).toEqual(addresses);
  });

  it("splits sites at white space only, so an address keeps its comma", () => {
    expect(splitSites(" https://a.example/x,y \n https://b.example ")).toEqual([
      "https://a.example/x,y",
      "https://b.example",
    ]);
    expect(splitSites("")).toEqual([]);
  });
});
