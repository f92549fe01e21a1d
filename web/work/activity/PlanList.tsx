import { Check, Circle, CircleDot } from "lucide-react";
import type { PlanItem } from "../../code";
import { planListTexts } from "./activityTexts";

export type PlanListProps = { itens: readonly PlanItem[]; aberto?: boolean; recolhivel?: boolean };

const statusIcons = { completed: Check, in_progress: CircleDot, pending: Circle } as const;

/** The task's plan with its progress, folding when `recolhivel`. */
export function PlanList({ itens, aberto = true, recolhivel = true }: PlanListProps) {
  const done = itens.filter((item) => item.status === "completed").length;
  const count = <span className="vn-work-count">{`${done}/${itens.length}`}</span>;
  const list = (
    <ol>
      {itens.map((item, index) => {
        const Icon = statusIcons[item.status];
        return (
          <li key={index} data-status={item.status}>
            <Icon size={14} aria-hidden="true" />
            <span>
              {item.content}
              <span className="vn-sr-only">{planListTexts.suffix[item.status]}</span>
            </span>
          </li>
        );
      })}
    </ol>
  );
  if (!recolhivel) {
    return (
      <section className="vn-work-plan" aria-label={planListTexts.title}>
        <div className="vn-work-plan-head">
          {planListTexts.head}
          {count}
        </div>
        {list}
      </section>
    );
  }
  return (
    <details className="vn-work-plan" open={aberto} aria-label={planListTexts.title}>
      <summary>
        {planListTexts.head}
        {count}
      </summary>
      {list}
    </details>
  );
}
