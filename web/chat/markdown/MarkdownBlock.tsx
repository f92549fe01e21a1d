import { Fragment, memo, type MouseEventHandler, type ReactNode } from "react";
import { fenceParts, headingParts, mathBlockFormula, quoteLines, type Block } from "./blocks";
import { codeBlock } from "./CodeBlock";
import { parseListTree, taskOf, type ListNode } from "./listTree";
import { longParagraphChars } from "./longLine";
import { LongParagraph } from "./LongParagraph";
import { MathView } from "./MathView";
import { renderInline } from "./renderInline";
import { parseTable, plainCellText, type Alignment } from "./tables";

/**
 * A line's inline nodes as an element's children. A lone node stands alone: a string becomes the element's text, with
 * no fiber of its own, and no array turns into a fragment around it.
 */
function inlineOf(text: string): ReactNode {
  const nodes = renderInline(text);
  return nodes.length === 1 ? nodes[0] : nodes;
}

function withBreaks(lines: readonly string[]): ReactNode {
  if (lines.length === 1) return inlineOf(lines[0] ?? "");
  return lines.flatMap((line, index) =>
    index === 0 ? [renderInline(line)] : [<br key={`br${index}`} />, renderInline(line)],
  );
}

/**
 * An item's text and its sublists as one flat list of children: nested arrays would each become a fragment fiber.
 * The sublists' keys differ from the inline nodes' numbers.
 */
function itemChildren(inline: ReactNode[], sublists: readonly ListNode[]): ReactNode[] {
  for (const [index, sublist] of sublists.entries()) inline.push(renderList(sublist, `l${index}`));
  return inline;
}

function renderList(node: ListNode, key: number | string): ReactNode {
  const items = node.items.map((item, index) => {
    const text = item.text.join(" ");
    const task = taskOf(text);
    if (task) {
      return (
        <li key={index} className="vn-task" data-feito={task.done ? "true" : undefined}>
          {itemChildren(
            [<span key="caixa" className="vn-task-box" aria-hidden="true" />, ...renderInline(task.rest)],
            item.children,
          )}
        </li>
      );
    }
    if (item.children.length === 0) return <li key={index}>{inlineOf(text)}</li>;
    return <li key={index}>{itemChildren(renderInline(text), item.children)}</li>;
  });
  return node.ordered ? (
    <ol key={key} className="vn-list vn-list-ol" start={node.start}>
      {items}
    </ol>
  ) : (
    <ul key={key} className="vn-list">
      {items}
    </ul>
  );
}

// Shared by every cell: a long thread has thousands.
const alignStyles = {
  left: { textAlign: "left" },
  center: { textAlign: "center" },
  right: { textAlign: "right" },
} as const;
const textAlign = (align: Alignment | undefined) => (align ? alignStyles[align] : undefined);

function renderTable(source: string, key: number | undefined) {
  const table = parseTable(source);
  const labels = table.header?.map(plainCellText) ?? [];
  return (
    <div
      key={key}
      className="vn-table-wrap"
      tabIndex={0}
      role="region"
      aria-label="Tabela (rola na horizontal)"
      data-empilha={table.stacks ? "" : undefined}
    >
      {/* No cell padding of the table's own (the stylesheet pads the cells): WebKit gives the cells of every table a
          style of that table's own, the default cell padding, keys its style cache by it and never drops those
          entries, some 13 KiB kept for every table shown. */}
      <table className="vn-table" cellPadding={0}>
        {table.header && (
          <thead>
            <tr>
              {table.header.map((cell, column) => (
                <th key={column} style={textAlign(table.aligns[column])}>
                  {inlineOf(cell)}
                </th>
              ))}
            </tr>
          </thead>
        )}
        <tbody>
          {table.rows.map((row, index) => (
            <tr key={index}>
              {row.map((cell, column) => (
                <td key={column} style={textAlign(table.aligns[column])} data-rotulo={labels[column] || undefined}>
                  {inlineOf(cell)}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export type BlockProps = Block & { onCopy: MouseEventHandler<HTMLButtonElement> };

/** One block's elements; `key` is given where they stand in a list of blocks. */
export function blockView({ kind, source, mat, onCopy }: BlockProps, key?: number): ReactNode {
  switch (kind) {
    case "math":
      return <MathView key={key} tex={mathBlockFormula(source)} bloco aEscrever={mat === "aberta"} />;
    case "fence": {
      const { lang, code } = fenceParts(source);
      return codeBlock(lang, code, onCopy, key);
    }
    case "heading": {
      const { level, text } = headingParts(source);
      const Heading = `h${Math.min(6, level + 2)}` as "h3" | "h4" | "h5" | "h6";
      return (
        <Heading key={key} className="vn-heading">
          {inlineOf(text)}
        </Heading>
      );
    }
    case "rule":
      return <hr key={key} className="vn-hr" />;
    case "list": {
      const [first, ...more] = parseListTree(source.split("\n"));
      if (first === undefined) return null;
      if (more.length === 0) return renderList(first, key ?? 0);
      return <Fragment key={key}>{[first, ...more].map(renderList)}</Fragment>;
    }
    case "quote":
      return (
        <blockquote key={key} className="vn-quote">
          {withBreaks(quoteLines(source))}
        </blockquote>
      );
    case "table":
      return renderTable(source, key);
    case "paragraph":
      if (source.length > longParagraphChars) return <LongParagraph key={key} source={source} />;
      return (
        <p key={key} className="vn-paragraph">
          {withBreaks(source.split("\n"))}
        </p>
      );
  }
}

/**
 * One block, rendered again only when its source or its math state changes. The block's fields are its props, so
 * the default shallow comparison serves and React keeps one fiber per block, not two as with a comparison function.
 */
export const MarkdownBlock = memo(function MarkdownBlock(props: BlockProps) {
  return blockView(props);
});
