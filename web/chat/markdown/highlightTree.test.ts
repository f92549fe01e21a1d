import { describe, expect, it } from "vitest";
import { fenceWord, highlightLanguage } from "./codeLanguages";
import { highlightMarkup, parseHighlightHtml, type HighlightNode } from "./highlightTree";
import { realcarHtml } from "./realce-preguicoso";

describe("parseHighlightHtml", () => {
  it.each([
    ["plain text", "x = 1", ["x = 1"]],
    [
      "nested spans",
      '<span class="hljs-title function_">f</span>(<span class="hljs-params"><span class="hljs-number">1</span></span>)',
      [
        { className: "hljs-title function_", children: ["f"] },
        "(",
        { className: "hljs-params", children: [{ className: "hljs-number", children: ["1"] }] },
        ")",
      ],
    ],
    ["entities are decoded", "a &lt;b&gt; &amp; &quot;c&quot; &#x27;d&#39; &nbsp;", ["a <b> & \"c\" 'd' &nbsp;"]],
    ["any other tag is text", '<img src=x onerror="alert(1)"><b>x</b>', ['<img src=x onerror="alert(1)"><b>x</b>']],
    [
      "a span with another attribute is text",
      '<span class="a" onclick="x">y</span>',
      ['<span class="a" onclick="x">y'],
    ],
    ["a class with odd characters is text", '<span class="a&quot;b">y</span>', ['<span class="a"b">y']],
    ["a stray closing tag is ignored", "a</span>b", ["a", "b"]],
    ["an unclosed span ends with the text", '<span class="k">x', [{ className: "k", children: ["x"] }]],
    ["a lone < is text", "a < b", ["a < b"]],
  ])("%s", (_name, html, tree) => {
    expect(parseHighlightHtml(html)).toEqual(tree);
  });
});

describe("fence languages", () => {
  it.each([
    ["Python", "python"],
    ["  js{1,3}", "javascript"],
    ["c++", "cpp"],
    ["C#", "csharp"],
    ["console", "bash"],
    ["svg", "xml"],
    ["yml", "yaml"],
    ["tsx extra", "typescript"],
    ["brainfuck", null],
    ["", null],
  ])("%j → %j", (lang, language) => {
    expect(highlightLanguage(lang)).toBe(language);
  });

  it("reduces a fence to its first word", () => {
    expect(fenceWord(" Rust {linenos} ")).toBe("rust");
  });
});

describe("realcarHtml", () => {
  it("highlights the registered languages and answers null for others", () => {
    expect(realcarHtml("const a = 1;", "javascript")).toContain('<span class="hljs-keyword">const</span>');
    expect(realcarHtml("<b>&</b>", "xml")).toContain("&lt;");
    expect(realcarHtml("x", "js")).toBeNull();
    expect(realcarHtml("x", "haskell")).toBeNull();
  });
});

describe("highlightMarkup", () => {
  // The DOM of the markup read back as a tree: it must be the tree that was scanned.
  const treeOf = (parent: Node): HighlightNode[] =>
    [...parent.childNodes].map((node) =>
      node instanceof HTMLSpanElement
        ? { className: node.getAttribute("class") ?? "", children: treeOf(node) }
        : (node.textContent ?? ""),
    );

  it.each([
    [
      "nested spans",
      '<span class="hljs-title function_">f</span>(<span class="hljs-params"><span class="hljs-number">1</span></span>)',
    ],
    ["entities", "a &lt;b&gt; &amp; &quot;c&quot; &#x27;d&#39; &nbsp;"],
    ["another tag stays text", '<img src=x onerror="alert(1)"><b>x</b>'],
    ["a span with another attribute stays text", '<span class="a" onclick="x">y</span>'],
    ["an unclosed span", '<span class="k">x'],
    ["carriage returns", "a\r\nb\rc"],
    ["an empty span", '<span class="k"></span>x'],
  ])("%s: its DOM is the scanned tree and holds only spans", (_name, html) => {
    const tree = parseHighlightHtml(html);
    const element = document.createElement("div");
    element.innerHTML = highlightMarkup(tree) ?? "";
    expect(treeOf(element)).toEqual(tree);
    expect(element.querySelectorAll(":not(span)")).toHaveLength(0);
  });

  it("answers null for a NUL, which the DOM would drop", () => {
    expect(highlightMarkup(parseHighlightHtml('<span class="k">a\u0000b</span>'))).toBeNull();
  });
});
