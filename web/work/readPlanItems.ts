import { planStatus } from "../code/planItems";
import type { PlanItem } from "../code/planItems";
import { isObject, readText } from "./values";

/** A plan as the service sends it: objects with a non-empty text `content`; anything else gives no items. */
export function readPlanItems(value: unknown): PlanItem[] {
  if (!Array.isArray(value)) return [];
  const items: PlanItem[] = [];
  for (const element of value) {
    if (!isObject(element)) continue;
    const content = readText(element.content)?.trim();
    if (content) items.push({ content, status: planStatus(element.status) });
  }
  return items;
}
