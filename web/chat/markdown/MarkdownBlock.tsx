import { memo, type ReactNode } from "react";
import { fenceParts, headingParts, mathBlockFormula, quoteLines, type Block } from "./blocks";
import { CodeBlock } from "./CodeBlock";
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

function renderList(node: ListNode, key: number): ReactNode {
  const items = node.items.map((item, index) => {
    const text = item.text.join(" ");
    const task = taskOf(text);
    const children = item.children.map(renderList);
    if (task) {
      return (
        <li key={index} className="vn-task" data-feito={task.done ? "true" : undefined}>
          <span className="vn-task-box" aria-hidden="true" />
          {inlineOf(task.rest)}
          {children}
        </li>
      );
    }
    if (children.length === 0) return <li key={index}>{inlineOf(text)}</li>;
    return (
      <li key={index}>
        {renderInline(text)}
        {children}
      </li>
    );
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

const textAlign = (align: Alignment | undefined) => (align ? { textAlign: align } : undefined);

function TableBlock({ source }: { source: string }) {
  const table = parseTable(source);
  const labels = table.header?.map(plainCellText) ?? [];
  return (
    <div
      className="vn-table-wrap"
      tabIndex={0}
      role="region"
      aria-label="Tabela (rola na horizontal)"
      data-empilha={table.stacks ? "" : undefined}
    >
      <table className="vn-table">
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

function BlockView(block: Block): ReactNode {
  switch (block.kind) {
    case "math":
      return <MathView tex={mathBlockFormula(block.source)} bloco aEscrever={block.mat === "aberta"} />;
    case "fence": {
      const { lang, code } = fenceParts(block.source);
      return <CodeBlock lang={lang} code={code} />;
    }
    case "heading": {
      const { level, text } = headingParts(block.source);
      const Heading = `h${Math.min(6, level + 2)}` as "h3" | "h4" | "h5" | "h6";
      return <Heading className="vn-heading">{inlineOf(text)}</Heading>;
    }
    case "rule":
      return <hr className="vn-hr" />;
    case "list":
      return <>{parseListTree(block.source.split("\n")).map(renderList)}</>;
    case "quote":
      return <blockquote className="vn-quote">{withBreaks(quoteLines(block.source))}</blockquote>;
    case "table":
      return <TableBlock source={block.source} />;
    case "paragraph":
      if (block.source.length > longParagraphChars) return <LongParagraph source={block.source} />;
      return <p className="vn-paragraph">{withBreaks(block.source.split("\n"))}</p>;
  }
}

/**
 * One block, rendered again only when its source or its math state changes. The block's fields are its props, so
 * the default shallow comparison serves and React keeps one fiber per block, not two as with a comparison function.
 */
export const MarkdownBlock = memo(BlockView);
