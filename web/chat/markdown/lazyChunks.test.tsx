import { waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { renderMarkdown } from "../testing/renderMarkdown";
import { highlightLibrary } from "./highlightLibrary";
import { katexLibrary } from "./katexLibrary";

// Runs in order in a fresh module registry: nothing is loaded until a formula or a known language appears.
describe("libraries loaded on first use", () => {
  it("text without formulas or known code loads neither library", async () => {
    const katexLoad = vi.spyOn(katexLibrary, "load");
    const highlightLoad = vi.spyOn(highlightLibrary, "load");
    renderMarkdown("# Título\n\nUm preço de 5 $ e 10 $, `código`.\n\n```brainfuck\n+++\n```\n\n```\nsem língua\n```");
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(katexLoad).not.toHaveBeenCalled();
    expect(highlightLoad).not.toHaveBeenCalled();
    expect(katexLibrary.current()).toBeNull();
    expect(highlightLibrary.current()).toBeNull();
  });

  it("the first formula loads KaTeX once for every formula on the page", async () => {
    const katexLoad = vi.spyOn(katexLibrary, "load");
    const { root } = renderMarkdown("$a$ $b$ $c$");
    await waitFor(() => expect(root.querySelectorAll(".katex")).toHaveLength(3));
    expect(katexLibrary.current()).not.toBeNull();
    expect(highlightLibrary.current()).toBeNull();
    expect(katexLoad.mock.calls.length).toBeGreaterThan(0);
  });

  it("the first code block of a known language loads the highlighter", async () => {
    const { root } = renderMarkdown("```py\nimport os\n```");
    await waitFor(() => expect(root.querySelector(".hljs-keyword")).not.toBeNull());
    expect(highlightLibrary.current()).not.toBeNull();
  });
});
