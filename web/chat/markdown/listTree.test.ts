import { describe, expect, it } from "vitest";
import { maxListDepth, parseListTree, taskOf, type ListNode } from "./listTree";

/** A compact picture of a tree: "ul[a, b ul[c]]". */
function shape(nodes: ListNode[]): string {
  return nodes
    .map((node) => {
      const items = node.items.map((item) => [item.text.join(" "), shape(item.children)].filter(Boolean).join(" "));
      return `${node.ordered ? `ol${node.start}` : "ul"}[${items.join(", ")}]`;
    })
    .join(" ");
}

describe("parseListTree", () => {
  it.each([
    ["a flat bullet list", ["- a", "* b", "+ c"], "ul[a, b, c]"],
    ["two blanks of indentation nest", ["- a", "  - b", "- c"], "ul[a ul[b], c]"],
    ["a tab counts as four blanks", ["- a", "\t- b"], "ul[a ul[b]]"],
    ["one blank does not nest", ["- a", " - b"], "ul[a, b]"],
    ["an ordered list starts at its first number", ["3. a", "4) b"], "ol3[a, b]"],
    ["a number after bullets at the same indentation starts a new list", ["- a", "1. b"], "ul[a] ol1[b]"],
    ["continuation lines join the last item", ["- a", "  mais", "- b"], "ul[a mais, b]"],
    ["a deeper list closes back to its parent", ["- a", "  - b", "    - c", "- d"], "ul[a ul[b ul[c]], d]"],
  ])("%s", (_name, lines, expected) => {
    expect(shape(parseListTree(lines))).toBe(expected);
  });

  it("deeply nested input stops nesting at the depth limit", () => {
    const lines = Array.from({ length: 500 }, (_, depth) => `${"  ".repeat(depth)}- n${depth}`);
    let depth = 0;
    let nodes = parseListTree(lines);
    let items = 0;
    while (nodes.length > 0) {
      depth++;
      items += nodes[0]!.items.length;
      nodes = nodes[0]!.items.at(-1)!.children;
    }
    expect(depth).toBe(maxListDepth);
    expect(items).toBe(500);
  });
});

describe("taskOf", () => {
  it.each([
    ["[ ] por fazer", { done: false, rest: "por fazer" }],
    ["[x] feito", { done: true, rest: "feito" }],
    ["[X] feito", { done: true, rest: "feito" }],
    ["[x]colado", null],
    ["texto [x] no meio", null],
  ])("%j", (text, expected) => {
    expect(taskOf(text)).toEqual(expected);
  });
});
