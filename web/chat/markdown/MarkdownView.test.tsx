import { act, fireEvent, render, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { fakePlatform, renderMarkdown } from "../testing/renderMarkdown";
import { maxListDepth } from "./listTree";
import { MarkdownView, missingAnswerText } from "./MarkdownView";
import { highlightLibrary } from "./highlightLibrary";
import { katexLibrary } from "./katexLibrary";
import { TypesetContext } from "./typesetContext";
import { TypesetTurnsContext, type TypesetTurns } from "./typesetTurns";

const link = (href: string, label: string) =>
  `<a class="vn-link" href="${href}" target="_blank" rel="noopener noreferrer nofollow">${label}</a>`;

/** The inner HTML of the one paragraph the text renders to. */
function paragraph(text: string): string {
  const { root } = renderMarkdown(text);
  const paragraphs = root.querySelectorAll("p.vn-paragraph");
  expect(paragraphs).toHaveLength(1);
  return paragraphs[0]!.innerHTML;
}

describe("inline forms", () => {
  it.each([
    ["strong and emphasis", "**negrito** e *itálico*", "<strong>negrito</strong> e <em>itálico</em>"],
    ["strong emphasis", "***ambos***", "<strong><em>ambos</em></strong>"],
    ["underscore forms", "__forte__ e _fraco_", "<strong>forte</strong> e <em>fraco</em>"],
    ["no emphasis inside an identifier", "usa snake_case_name aqui", "usa snake_case_name aqui"],
    ["a marker before a blank opens nothing", "2 * 3 * 4", "2 * 3 * 4"],
    ["struck text", "~~riscado~~", '<del class="vn-del">riscado</del>'],
    ["inline code", "usa `npm ci`", 'usa <code class="vn-code-inline">npm ci</code>'],
    ["double backticks keep a backtick", "`` a ` b ``", '<code class="vn-code-inline">a ` b</code>'],
    ["no emphasis inside code", "`*x*`", '<code class="vn-code-inline">*x*</code>'],
    ["a single marker closes at the first non-blank-preceded marker", "*a *b* c*", "<em>a *b</em> c*"],
    ["unmatched backticks are text", "a ``b` c", "a ``b` c"],
    ["backslash escapes", "\\*não\\* \\_x\\_ \\$5 \\<b\\>", "*não* _x_ $5 &lt;b&gt;"],
    ["a link with a title", '[site](https://a.pt "Título")', link("https://a.pt", "site")],
    ["a link label is rendered inline", "[**forte**](https://a.pt)", link("https://a.pt", "<strong>forte</strong>")],
    ["a javascript link is its label only", "[clica](javascript:alert(1))", "clica"],
    ["a data link is its label only", "[x](data:text/html,oi)", "x"],
    ["a bare address loses its full stop", "ver https://a.pt/x.", `ver ${link("https://a.pt/x", "https://a.pt/x")}.`],
    [
      "an unbalanced closing parenthesis stays outside",
      "(ver https://a.pt/x)",
      `(ver ${link("https://a.pt/x", "https://a.pt/x")})`,
    ],
    [
      "a balanced parenthesis stays in",
      "https://pt.wikipedia.org/wiki/A_(b)",
      link("https://pt.wikipedia.org/wiki/A_(b)", "https://pt.wikipedia.org/wiki/A_(b)"),
    ],
    ["an address in angle brackets", "<https://a.pt/b?c=d>", link("https://a.pt/b?c=d", "https://a.pt/b?c=d")],
    ["no address inside a word", "xhttps://a.pt", "xhttps://a.pt"],
    ["a citation after a blank", "como disse [3].", 'como disse <sup class="vn-cita">3</sup>.'],
    ["a bracketed number with a target is a link", "[3](https://a.pt)", link("https://a.pt", "3")],
    ["no citation after a letter", "a[3]", "a[3]"],
    ["three digits are no citation", "[123]", "[123]"],
    [
      "raw HTML is text",
      '<img src=x onerror="alert(1)"> <b>x</b>',
      '&lt;img src=x onerror="alert(1)"&gt; &lt;b&gt;x&lt;/b&gt;',
    ],
    [
      "emphasis nests three levels, deeper markers stay text",
      "*a **b ~~c __d__ c~~ b** a*",
      '<em>a <strong>b <del class="vn-del">c __d__ c</del> b</strong> a</em>',
    ],
  ])("%s", (_name, text, html) => {
    expect(paragraph(text)).toBe(html);
  });

  it("\\[ … \\] in running text is display math, not escaped brackets", () => {
    const html = paragraph("a \\[1\\] b");
    expect(html).toMatch(/^a <span class="vn-math vn-math-bloco">.*<\/span> b$/);
  });

  it("paragraph lines are separated by line breaks", () => {
    expect(paragraph("um\ndois")).toBe("um<br>dois");
  });

  it("a long line full of unclosed markers renders", () => {
    const text = "~~x [y](z *w _v `u ".repeat(5000);
    expect(paragraph(text).length).toBeGreaterThan(text.length / 2);
  });
});

describe("blocks", () => {
  it("shifts headings down by two levels, capped at six", () => {
    const { root } = renderMarkdown("# Um\n## Dois\n### Três\n#### Quatro\n###### Seis");
    expect(
      [...root.querySelectorAll(".vn-heading")].map((heading) => `${heading.tagName}:${heading.textContent}`),
    ).toEqual(["H3:Um", "H4:Dois", "H5:Três", "H6:Quatro", "H6:Seis"]);
  });

  it("renders nested lists, ordered lists from their start and task items", () => {
    const { root } = renderMarkdown("- a\n  - [x] feito\n  - [ ] por fazer\n- b\n3. c\n4. d");
    expect(root.innerHTML).toBe(
      '<ul class="vn-list"><li>a<ul class="vn-list">' +
        '<li class="vn-task" data-feito="true"><span class="vn-task-box" aria-hidden="true"></span>feito</li>' +
        '<li class="vn-task"><span class="vn-task-box" aria-hidden="true"></span>por fazer</li></ul></li>' +
        '<li>b</li></ul><ol class="vn-list vn-list-ol" start="3"><li>c</li><li>d</li></ol>',
    );
  });

  it("a thousand levels of nesting render as lists at most the depth limit deep", () => {
    const text = Array.from({ length: 1000 }, (_, depth) => `${"  ".repeat(depth)}- n${depth}`).join("\n");
    const { root } = renderMarkdown(text);
    expect(root.querySelectorAll("li")).toHaveLength(1000);
    let deepest = 0;
    for (const list of root.querySelectorAll("ul")) {
      let depth = 0;
      for (let node: Element | null = list; node && node !== root; node = node.parentElement)
        if (node.tagName === "UL") depth++;
      deepest = Math.max(deepest, depth);
    }
    expect(deepest).toBe(maxListDepth);
  });

  it("renders quotes, rules and paragraphs with their classes", () => {
    const { root } = renderMarkdown("> a\n>b\n\n---\n\ntexto");
    expect(root.innerHTML).toBe(
      '<blockquote class="vn-quote">a<br>b</blockquote><hr class="vn-hr"><p class="vn-paragraph">texto</p>',
    );
  });

  it("a wide table stacks and labels each body cell with its column's header", () => {
    const { root } = renderMarkdown(
      "| **Nome** | Preço ($x$) | [Loja](https://a.pt) | |\n|:--|--:|:--:|--|\n| Pão | 1 | A | x |\n| Leite |",
    );
    const wrap = root.querySelector(".vn-table-wrap")!;
    expect(wrap.getAttribute("role")).toBe("region");
    expect(wrap.getAttribute("aria-label")).toBe("Tabela (rola na horizontal)");
    expect(wrap.getAttribute("tabindex")).toBe("0");
    expect(wrap.hasAttribute("data-empilha")).toBe(true);
    expect(wrap.querySelector("table")?.className).toBe("vn-table");
    // Padded by the stylesheet alone: WebKit's style cache keeps the cells' entries of every table with a cell
    // padding of its own for good (bench/shell/run.sh --memory-switches).
    expect(wrap.querySelector("table")?.getAttribute("cellpadding")).toBe("0");
    expect([...wrap.querySelectorAll("th")].map((th) => th.style.textAlign)).toEqual(["left", "right", "center", ""]);
    const rows = [...wrap.querySelectorAll("tbody tr")].map((row) =>
      [...row.querySelectorAll("td")].map((td) => td.getAttribute("data-rotulo")),
    );
    expect(rows).toEqual([["Nome", "Preço (x)", "Loja", null], ["Nome"]]);
  });

  it("a narrow table does not stack", () => {
    const { root } = renderMarkdown("| a | b |\n|--|--|\n| 1 | 2 |");
    expect(root.querySelector(".vn-table-wrap")?.hasAttribute("data-empilha")).toBe(false);
  });

  it("an unclosed fence renders the rest of the reply as code", () => {
    const { root } = renderMarkdown("Antes\n```\n# não é título\n<b>nem HTML</b>");
    expect(root.querySelector(".vn-heading")).toBeNull();
    expect(root.querySelector("b")).toBeNull();
    expect(root.querySelector(".vn-codeblock-pre code")?.textContent).toBe("# não é título\n<b>nem HTML</b>");
    expect(root.querySelector(".vn-codeblock-lang")?.textContent).toBe("texto");
  });
});

describe("code blocks", () => {
  it("copies the code through the platform and shows a check mark for 1.5 s", async () => {
    vi.useFakeTimers();
    try {
      const platform = fakePlatform();
      const { root } = renderMarkdown("```sh\nnpm ci\n```", { platform });
      const button = root.querySelector<HTMLButtonElement>(".vn-codeblock-copy")!;
      expect(button.getAttribute("aria-label")).toBe("Copiar código");
      await act(async () => fireEvent.click(button));
      expect(platform.copyText).toHaveBeenCalledWith("npm ci");
      expect(button.querySelector(".lucide-check")).not.toBeNull();
      await act(async () => vi.advanceTimersByTime(1499));
      expect(button.querySelector(".lucide-check")).not.toBeNull();
      await act(async () => vi.advanceTimersByTime(1));
      expect(button.querySelector(".lucide-copy")).not.toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("a refused copy shows no check mark", async () => {
    const platform = fakePlatform({ copyText: vi.fn(() => Promise.reject(new Error("negado"))) });
    const { root } = renderMarkdown("```\nx\n```", { platform });
    const button = root.querySelector<HTMLButtonElement>(".vn-codeblock-copy")!;
    await act(async () => fireEvent.click(button));
    expect(button.querySelector(".lucide-copy")).not.toBeNull();
  });

  it("copies the code of the block whose button was pressed, highlighted or not, and marks each pressed button", async () => {
    const code = 'if (a < b && c) {\n  s = "<b>ação</b>\u200b";\n}';
    const { root, platform } = renderMarkdown("```ts\n" + code + "\n```\n\n```\nls -la\n```");
    await waitFor(() => expect(root.querySelector(".hljs-keyword")).not.toBeNull());
    const [highlighted, plain] = [...root.querySelectorAll<HTMLButtonElement>(".vn-codeblock-copy")];
    await act(async () => fireEvent.click(highlighted!));
    expect(platform.copyText).toHaveBeenLastCalledWith(code);
    await act(async () => fireEvent.click(plain!));
    expect(platform.copyText).toHaveBeenLastCalledWith("ls -la");
    expect(highlighted!.querySelector(".lucide-check")).not.toBeNull();
    expect(plain!.querySelector(".lucide-check")).not.toBeNull();
    expect(root.querySelectorAll(".lucide-copy")).toHaveLength(0);
  });

  it("highlights a known language once highlight.js has loaded, as elements", async () => {
    const { root } = renderMarkdown('```TypeScript\nconst a = "<b>";\n```');
    const code = root.querySelector(".vn-codeblock-pre code")!;
    expect(code.getAttribute("data-linguagem")).toBe("typescript");
    expect(root.querySelector(".vn-codeblock-lang")?.textContent).toBe("TypeScript");
    await waitFor(() => expect(code.querySelector(".hljs-keyword")?.textContent).toBe("const"));
    expect(code.textContent).toBe('const a = "<b>";');
    expect(code.querySelector("b")).toBeNull();
  });
});

describe("math", () => {
  it("shows a formula raw until KaTeX arrives, then typeset", async () => {
    const { root } = renderMarkdown("Seja $x^2$ e\n\n$$\n\\frac{a}{b}\n$$");
    const [inline, display] = [...root.querySelectorAll(".vn-math")];
    expect(display?.classList.contains("vn-math-bloco")).toBe(true);
    await waitFor(() => expect(root.querySelectorAll(".katex")).toHaveLength(2));
    expect(inline?.querySelector(".vn-math-cru")).toBeNull();
    expect(inline?.classList.contains("vn-math-cru")).toBe(false);
    expect(display?.querySelector(".katex-display")).not.toBeNull();
  });

  it("an unfinished display block stays raw while it is written", async () => {
    const { root, rerenderText } = renderMarkdown("$y$\n\n$$\nx^2 +", { streaming: true });
    await waitFor(() => expect(root.querySelector(".katex")).not.toBeNull());
    expect(root.querySelector(".vn-math-bloco .vn-math-cru")?.textContent).toBe("x^2 +");
    rerenderText("$y$\n\n$$\nx^2 + 1\n$$", true);
    await waitFor(() => expect(root.querySelector(".vn-math-bloco .katex-display")).not.toBeNull());
  });

  it("math KaTeX refuses shows as KaTeX's error, and commands of trust stay off", async () => {
    const { root } = renderMarkdown("$\\frac{a$ e $\\href{javascript:alert(1)}{x}$ e $\\htmlClass{y}{z}$");
    await waitFor(() => expect(root.querySelectorAll(".katex, .katex-error").length).toBeGreaterThan(0));
    expect(root.querySelector("a")).toBeNull();
    expect(root.innerHTML).not.toMatch(/href="javascript/i);
    expect(root.querySelector(".y")).toBeNull();
  });

  it("binomials use the C notation", async () => {
    const { root } = renderMarkdown("$\\binom{n}{k}$");
    await waitFor(() => expect(root.querySelector(".katex")).not.toBeNull());
    expect(root.querySelector("annotation")?.textContent).toBe("\\binom{n}{k}");
    expect(root.querySelector(".katex-html")?.textContent).toContain("C");
  });
});

describe("typesetting by turns", () => {
  /** Turns handed out by the test; answers the pieces waiting and how many were withdrawn. */
  function manualTurns() {
    const waiting = new Set<() => void>();
    let withdrawn = 0;
    const turns: TypesetTurns = {
      add: (piece) => {
        waiting.add(piece);
        return () => {
          if (waiting.delete(piece)) withdrawn++;
        };
      },
    };
    const grantOne = () => {
      const piece = waiting.values().next().value!;
      waiting.delete(piece);
      act(piece);
    };
    return { turns, waiting, grantOne, withdrawn: () => withdrawn };
  }
  const view = (turns: TypesetTurns, text: string) => (
    <TypesetTurnsContext value={turns}>
      <div data-testid="md">
        <MarkdownView text={text} streaming={false} />
      </div>
    </TypesetTurnsContext>
  );

  it("each formula and code block waits for its own turn; what was typeset once needs none", async () => {
    const { turns, waiting, grantOne } = manualTurns();
    const text = "Seja $q_{vez}$ e\n\n$$\nr_{vez}\n$$\n\n```python\nprint('vez')\n```";
    const first = render(view(turns, text));
    await waitFor(() => expect(waiting.size).toBe(3));
    const root = first.getByTestId("md");
    const done = () => root.querySelectorAll(".katex").length + root.querySelectorAll(".hljs-string").length;
    expect(done()).toBe(0);
    grantOne();
    expect(done()).toBe(1);
    grantOne();
    grantOne();
    expect(root.querySelectorAll(".katex")).toHaveLength(2);
    expect(root.querySelector(".hljs-string")?.textContent).toBe("'vez'");
    first.unmount();
    const again = render(view(manualTurns().turns, text));
    expect(again.getByTestId("md").querySelectorAll(".katex")).toHaveLength(2);
    again.unmount();
  });

  it.each([
    ["without turns, at once", false],
    ["with turns, each at its own", true],
  ])(
    "a text far from the view stays raw, typesets once it nears it %s, and is raw again far from it",
    async (_name, byTurns) => {
      await Promise.all([katexLibrary.load(), highlightLibrary.load()]);
      const { turns, grantOne } = manualTurns();
      // Each case its own formula and code: what was typeset once is cached for every later view.
      const word = byTurns ? "longe" : "perto";
      const text = `Seja $q_{${word}}$ e\n\n\`\`\`python\nprint('${word}')\n\`\`\``;
      const shown = (near: boolean) => (
        <TypesetContext value={near}>
          <TypesetTurnsContext value={near && byTurns ? turns : null}>
            <div data-testid="md">
              <MarkdownView text={text} />
            </div>
          </TypesetTurnsContext>
        </TypesetContext>
      );
      const view = render(shown(false));
      const root = view.getByTestId("md");
      const done = () => root.querySelectorAll(".katex").length + root.querySelectorAll(".hljs-string").length;
      expect(root.querySelector(".vn-math-cru")?.textContent).toBe(`q_{${word}}`);
      expect(root.querySelector(".vn-codeblock-pre code")?.textContent).toBe(`print('${word}')`);
      expect(done()).toBe(0);
      view.rerender(shown(true));
      if (byTurns) {
        expect(done()).toBe(0);
        await waitFor(() => grantOne());
        grantOne();
      }
      expect(done()).toBe(2);
      // Typeset before, as in a thread opened again: far from the view it is not shown typeset from the caches.
      view.rerender(shown(false));
      expect(done()).toBe(0);
      expect(root.querySelector(".vn-math-cru")?.textContent).toBe(`q_{${word}}`);
      expect(root.querySelector(".vn-codeblock-pre code")?.textContent).toBe(`print('${word}')`);
      view.rerender(shown(true));
      expect(done()).toBe(2);
    },
  );

  it("a piece unmounted before its turn withdraws it", async () => {
    const { turns, waiting, withdrawn } = manualTurns();
    const { unmount } = render(view(turns, "$s_{retirada}$"));
    await waitFor(() => expect(waiting.size).toBe(1));
    unmount();
    expect(withdrawn()).toBe(1);
  });
});

describe("reasoning section", () => {
  it("while reasoning streams, shows an open section titled A raciocinar… and nothing else", () => {
    const { root } = renderMarkdown("<think>Primeiro **isto**", { streaming: true });
    const details = root.querySelector("details.vn-think")!;
    expect(details.hasAttribute("open")).toBe(true);
    expect(details.querySelector(".vn-think-summary")?.textContent).toBe("A raciocinar…");
    expect(details.querySelector(".vn-think-body")?.innerHTML).toBe("Primeiro **isto**");
    expect(root.children).toHaveLength(1);
  });

  it("a reply that stopped inside its reasoning shows it collapsed and the missing-answer line", () => {
    const { root } = renderMarkdown("<think>Primeiro isto");
    expect(root.querySelector("details")?.hasAttribute("open")).toBe(false);
    expect(root.querySelector(".vn-think-summary")?.textContent).toBe("Raciocínio");
    expect(root.querySelector(".vn-sem-resposta")?.textContent).toBe(missingAnswerText);
  });

  it("a closed section is collapsed above the rendered answer", () => {
    const { root } = renderMarkdown("<think>pensei</think>\n\n**Sim**.", { streaming: true });
    expect(root.querySelector("details")?.hasAttribute("open")).toBe(false);
    expect(root.querySelector(".vn-think-summary")?.textContent).toBe("Raciocínio");
    expect(root.querySelector(".vn-paragraph")?.innerHTML).toBe("<strong>Sim</strong>.");
    expect(root.querySelector(".vn-sem-resposta")).toBeNull();
  });
});

describe("streaming", () => {
  it("appending text keeps the elements of the blocks before it", () => {
    const { root, rerenderText } = renderMarkdown("Primeiro.\n\nSegu", { streaming: true });
    const first = root.querySelector(".vn-paragraph");
    rerenderText("Primeiro.\n\nSegundo parágrafo.\n\n- item", true);
    expect(root.querySelector(".vn-paragraph")).toBe(first);
    expect(root.querySelectorAll(".vn-paragraph")[1]?.textContent).toBe("Segundo parágrafo.");
    expect(root.querySelector(".vn-list")).not.toBeNull();
  });
});

describe("outside the chat's providers", () => {
  it("a code block copies through the browser's clipboard", async () => {
    const writeText = vi.fn(async () => undefined);
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText } });
    const view = render(<MarkdownView text={"```\nls -la\n```"} />);
    await act(async () => fireEvent.click(view.getByRole("button", { name: "Copiar código" })));
    expect(writeText).toHaveBeenCalledWith("ls -la");
    expect(view.container.querySelector(".lucide-check")).not.toBeNull();
  });
});
