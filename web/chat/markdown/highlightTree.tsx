import type { ReactNode } from "react";

// highlight.js answers HTML; it is turned into elements by this scanner, which knows only the span tags that
// highlight.js writes and plain text. Nothing is inserted as HTML.

export type HighlightNode = string | { className: string; children: HighlightNode[] };

const openSpan = /<span class="([A-Za-z0-9_\s-]*)">/y;
const closeSpan = "</span>";
const entities: ReadonlyArray<[string, string]> = [
  ["&amp;", "&"],
  ["&lt;", "<"],
  ["&gt;", ">"],
  ["&quot;", '"'],
  ["&#x27;", "'"],
  ["&#39;", "'"],
];

export function parseHighlightHtml(html: string): HighlightNode[] {
  const root: HighlightNode[] = [];
  const open: Array<{ className: string; children: HighlightNode[] }> = [];
  let text = "";
  const target = () => open.at(-1)?.children ?? root;
  const flush = () => {
    if (text !== "") target().push(text);
    text = "";
  };

  let i = 0;
  while (i < html.length) {
    const ch = html.charAt(i);
    if (ch === "<") {
      openSpan.lastIndex = i;
      const tag = openSpan.exec(html);
      if (tag) {
        flush();
        const span = { className: (tag[1] ?? "").trim(), children: [] };
        target().push(span);
        open.push(span);
        i += tag[0].length;
        continue;
      }
      if (html.startsWith(closeSpan, i)) {
        flush();
        // A closing tag with no open span is ignored.
        open.pop();
        i += closeSpan.length;
        continue;
      }
    }
    if (ch === "&") {
      const entity = entities.find(([name]) => html.startsWith(name, i));
      if (entity) {
        text += entity[1];
        i += entity[0].length;
        continue;
      }
    }
    text += ch;
    i++;
  }
  flush();
  return root;
}

export function renderHighlight(nodes: readonly HighlightNode[]): ReactNode[] {
  return nodes.map((node, index) =>
    typeof node === "string" ? (
      node
    ) : (
      <span key={index} className={node.className}>
        {renderHighlight(node.children)}
      </span>
    ),
  );
}
