export type PlanStatus = "pending" | "in_progress" | "completed";

/** One step of an agent's visible plan. `content` is trimmed and never empty. */
export interface PlanItem {
  readonly content: string;
  readonly status: PlanStatus;
}

export function planStatus(value: unknown): PlanStatus {
  return value === "in_progress" || value === "completed" ? value : "pending";
}

function textForm(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  try {
    // eslint-disable-next-line @typescript-eslint/no-base-to-string -- objects without a text form throw and are caught
    return String(value);
  } catch {
    // An object whose conversion throws (a null prototype, say) has no text form.
    return "";
  }
}

/** Turns any value into a clean plan; never throws. */
export function parseTodos(value: unknown): PlanItem[] {
  if (!Array.isArray(value)) return [];
  const items: PlanItem[] = [];
  for (const element of value) {
    if (typeof element !== "object" || element === null || Array.isArray(element)) continue;
    const record = element as Record<string, unknown>;
    const content = textForm(record.content).trim();
    if (content !== "") items.push({ content, status: planStatus(record.status) });
  }
  return items;
}
