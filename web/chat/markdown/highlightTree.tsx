import type { ReactNode } from "react";
import { detached } from "./detached";

// highlight.js answers HTML; it is turned into elements by this scanner, which knows only the span tags that
// highlight.js writes and plain text. Nothing is inserted as HTML.

export type HighlightNode = string | { className: string; children: HighlightNode[] };

const openSpan = /<span class="([A-Za-z0-9_\s-]*)">/y;
const closeSpan = "</span>";
const lessThan = "<".charCodeAt(0);
const ampersand = "&".charCodeAt(0);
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
  // The text since the last tag: the pieces before its last entity, then the plain run from `run` on. Runs are
  // cut as slices, not built a character at a time, and what is kept is flat: the trees stay in a cache.
  let text = "";
  let run = 0;
  const target = () => open.at(-1)?.children ?? root;
  const flush = (at: number) => {
    text += html.slice(run, at);
    if (text !== "") target().push(detached(text));
    text = "";
  };

  let i = 0;
  while (i < html.length) {
    const ch = html.charCodeAt(i);
    if (ch === lessThan) {
      openSpan.lastIndex = i;
      const tag = openSpan.exec(html);
      if (tag) {
        flush(i);
        const span = { className: (tag[1] ?? "").trim(), children: [] };
        target().push(span);
        open.push(span);
        i += tag[0].length;
        run = i;
        continue;
      }
      if (html.startsWith(closeSpan, i)) {
        flush(i);
        // A closing tag with no open span is ignored.
        open.pop();
        i += closeSpan.length;
        run = i;
        continue;
      }
    }
    if (ch === ampersand) {
      const entity = entities.find(([name]) => html.startsWith(name, i));
      if (entity) {
        text += html.slice(run, i) + entity[1];
        i += entity[0].length;
        run = i;
        continue;
      }
    }
    i++;
  }
  flush(html.length);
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
