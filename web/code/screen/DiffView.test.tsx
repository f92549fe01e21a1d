import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { DiffView } from "./DiffView";

const numbered = (n: number, prefix: string) => Array.from({ length: n }, (_, i) => `${prefix}${i}`).join("\n");
const shownLines = (root: HTMLElement) => root.querySelectorAll(".vn-diff-linha").length;

describe("DiffView", () => {
  it.each([
    [61, 60, "Ver as 61 linhas"],
    [60, 60, null],
  ])("of %d lines shows %d", (total, shown, button) => {
    const { container } = render(<DiffView caminho="src/a.ts" antes="" depois={numbered(total, "l")} />);
    expect(shownLines(container)).toBe(shown);
    if (button === null) {
      expect(screen.queryByRole("button")).toBeNull();
      return;
    }
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect(shownLines(container)).toBe(total);
    fireEvent.click(screen.getByRole("button", { name: "Mostrar menos" }));
    expect(shownLines(container)).toBe(shown);
  });

  it("cuts within the hunk that crosses the limit and keeps whole hunks before it", () => {
    const before = numbered(40, "x");
    const after = before.replace("x0", "y0").replace("x39", "y39");
    const { container } = render(<DiffView caminho="a" antes={before} depois={after} maxLinhas={10} />);
    expect(container.querySelectorAll(".vn-diff-salto")).toHaveLength(1);
    expect(shownLines(container)).toBe(10);
  });

  it("marks lines and counts, and splits the path at its last slash", () => {
    const { container } = render(<DiffView caminho="src/lib/a.ts" antes={"a\nb\nc"} depois={"a\nq\nc"} />);
    expect(container.querySelector(".vn-diff-pasta")?.textContent).toBe("src/lib/");
    expect(container.querySelector(".vn-diff-nome")?.textContent).toBe("a.ts");
    expect(container.querySelector(".vn-diff-path")?.getAttribute("title")).toBe("src/lib/a.ts");
    expect(container.querySelector(".vn-diff-add")?.textContent).toBe("+1");
    expect(container.querySelector(".vn-diff-del")?.textContent).toBe("−1");
    const rows = [...container.querySelectorAll(".vn-diff-linha")].map((row) => [row.className, row.textContent]);
    expect(rows).toEqual([
      ["vn-diff-linha", "11 a"],
      ["vn-diff-linha is-del", "2−b"],
      ["vn-diff-linha is-add", "2+q"],
      ["vn-diff-linha", "33 c"],
    ]);
  });

  it.each([
    ["no line changed", "a", "a\n", "sem alterações", false],
    ["a middle too large to align", numbered(1300, "a"), numbered(2, "b"), "Mudança grande demais", true],
  ])("says when %s", (_name, before, after, text, hasCounts) => {
    const { container } = render(<DiffView caminho="a" antes={before} depois={after} />);
    expect(container.textContent).toContain(text);
    expect(container.querySelector(".vn-diff-stat") !== null).toBe(hasCounts);
  });
});
