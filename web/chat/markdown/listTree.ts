import { indentWidth, matchItem } from "./blocks";

export type ListItem = { text: string[]; children: ListNode[] };
export type ListNode = { ordered: boolean; start: number; items: ListItem[] };

/** Nesting deeper than this adds items to the deepest list, so that no input builds an unbounded tree. */
export const maxListDepth = 16;

/** The nested lists of a list block, by indentation. */
export function parseListTree(lines: readonly string[]): ListNode[] {
  const top: ListNode[] = [];
  const stack: Array<{ indent: number; node: ListNode }> = [];

  const open = (indent: number, ordered: boolean, start: number) => {
    const node: ListNode = { ordered, start, items: [] };
    const parent = stack.at(-1)?.node.items.at(-1);
    (parent ? parent.children : top).push(node);
    stack.push({ indent, node });
  };

  for (const line of lines) {
    const item = matchItem(line);
    if (!item) {
      stack.at(-1)?.node.items.at(-1)?.text.push(line.trim());
      continue;
    }
    const indent = indentWidth(item.indent);
    const ordered = /^\d/.test(item.marker);
    const start = ordered ? Number.parseInt(item.marker, 10) : 1;
    while (stack.length > 1 && indent < (stack.at(-1)?.indent ?? 0) - 1) stack.pop();
    const innermost = stack.at(-1);
    if (!innermost || (indent >= innermost.indent + 2 && stack.length < maxListDepth)) {
      open(indent, ordered, start);
    } else if (innermost.node.ordered !== ordered) {
      stack.pop();
      open(indent, ordered, start);
    }
    stack.at(-1)?.node.items.push({ text: [item.text], children: [] });
  }
  return top;
}

/** A task item's state and the rest of its text, or null for a plain item. */
export function taskOf(text: string): { done: boolean; rest: string } | null {
  const match = /^\[([ xX])\]\s+([\s\S]*)$/.exec(text);
  if (!match) return null;
  return { done: match[1] !== " ", rest: match[2] ?? "" };
}
