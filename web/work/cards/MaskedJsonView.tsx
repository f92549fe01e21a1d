import { Lock } from "lucide-react";
import type { ReactNode } from "react";
import { connectorTexts } from "./cardTexts";

/** The text a masked secret value carries in a connector call's arguments. */
export const MASK = "••••••";

// Past this depth the rest shows as JSON text, so arguments nested on purpose cannot exhaust the stack.
const MAX_DEPTH = 32;
const INLINE_MAX = 8;

export type MaskedJsonViewProps = { json: string };

function parse(json: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(json) as unknown };
  } catch {
    return { ok: false };
  }
}

function isScalar(value: unknown): value is null | string | number | boolean {
  return value === null || ["string", "number", "boolean"].includes(typeof value);
}

function scalarText(value: null | string | number | boolean): string {
  return typeof value === "string" ? `"${value}"` : String(value);
}

/** The rest of a value past the shown depth; a nesting too deep even for that shows as "…". */
function restText(value: unknown): string {
  try {
    return JSON.stringify(value);
  } catch {
    return "…";
  }
}

function plural(n: number, one: string, many: string): string {
  return `${n} ${n === 1 ? one : many}`;
}

function renderValue(value: unknown, depth: number): ReactNode {
  if (value === MASK) {
    return (
      <span className="vn-work-json-mask" aria-label={connectorTexts.masked}>
        <Lock size={11} aria-hidden="true" />
        {connectorTexts.maskedChip}
      </span>
    );
  }
  if (typeof value === "string") return <span className="vn-work-json-str">{scalarText(value)}</span>;
  if (isScalar(value)) return <span className="vn-work-json-lit">{scalarText(value)}</span>;
  if (depth > MAX_DEPTH) return <span className="vn-work-json-str">{restText(value)}</span>;
  const isArray = Array.isArray(value);
  const entries: [string, unknown][] = isArray
    ? (value as unknown[]).map((item, index) => [`[${index}]`, item])
    : Object.entries(value as Record<string, unknown>);
  if (entries.length === 0) return <span className="vn-work-json-lit">{isArray ? "[]" : "{}"}</span>;
  if (isArray) {
    const items = value as unknown[];
    if (items.length <= INLINE_MAX && items.every((item) => isScalar(item) && item !== MASK)) {
      const line = (items as (null | string | number | boolean)[]).map(scalarText).join(", ");
      return <span className="vn-work-json-str">{`[${line}]`}</span>;
    }
  }
  const list = (
    <ul className="vn-work-json-list">
      {entries.map(([key, item]) => (
        <li key={key}>
          <span className="vn-work-json-key">{key}</span>
          {renderValue(item, depth + 1)}
        </li>
      ))}
    </ul>
  );
  if (depth === 0) return list;
  const summary = isArray ? plural(entries.length, "item", "itens") : plural(entries.length, "campo", "campos");
  return (
    <details className="vn-work-json-more">
      <summary>{summary}</summary>
      {list}
    </details>
  );
}

/** A connector call's arguments as a tree, masked values shown as a chip; text that is no JSON as it is. */
export function MaskedJsonView({ json }: MaskedJsonViewProps) {
  const parsed = parse(json);
  if (!parsed.ok) return <pre className="vn-work-json vn-work-json-raw">{json}</pre>;
  return (
    <div className="vn-work-json" role="group" aria-label={connectorTexts.arguments}>
      {renderValue(parsed.value, 0)}
    </div>
  );
}
