// highlight.js answers HTML; it is read by this scanner, which knows only the span tags that highlight.js writes and
// plain text, and written out again from what it read: only that markup is inserted.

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
  // cut as slices, not built a character at a time.
  let text = "";
  let run = 0;
  const target = () => open.at(-1)?.children ?? root;
  const flush = (at: number) => {
    text += html.slice(run, at);
    if (text !== "") target().push(text);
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

const special = /[&<>\r]/g;
const references: Readonly<Record<string, string>> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", "\r": "&#13;" };
// A carriage return would reach the DOM as a line feed, and a NUL not at all.
const escape = (text: string) => text.replace(special, (char) => references[char] ?? char);

/**
 * The scanned tree as markup whose DOM is the tree as elements: spans with their classes and text; null when a text
 * holds a NUL, which markup cannot carry.
 */
export function highlightMarkup(nodes: readonly HighlightNode[]): string | null {
  let out = "";
  const write = (list: readonly HighlightNode[]): boolean => {
    for (const node of list) {
      if (typeof node === "string") {
        if (node.includes("\u0000")) return false;
        out += escape(node);
        continue;
      }
      out += `<span class="${escape(node.className)}">`;
      if (!write(node.children)) return false;
      out += "</span>";
    }
    return true;
  };
  return write(nodes) ? out : null;
}
