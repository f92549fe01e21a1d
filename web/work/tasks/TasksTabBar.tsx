import type { KeyboardEvent } from "react";
import { tasksTabs, tasksTexts, type TasksTab } from "./tasksTexts";

export type TasksTabBarProps = { tab: TasksTab; onSelect: (tab: TasksTab) => void };

export const tabId = (tab: TasksTab) => `vn-work-tab-${tab}`;
export const tabPanelId = (tab: TasksTab) => `vn-work-tabpanel-${tab}`;

/** The dialog's tabs; the arrow keys, Home and End move between them. */
export function TasksTabBar({ tab, onSelect }: TasksTabBarProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const at = tasksTabs.findIndex((entry) => entry.id === tab);
    const last = tasksTabs.length - 1;
    const to =
      event.key === "ArrowRight"
        ? (at + 1) % tasksTabs.length
        : event.key === "ArrowLeft"
          ? (at + last) % tasksTabs.length
          : event.key === "Home"
            ? 0
            : event.key === "End"
              ? last
              : -1;
    const next = tasksTabs[to];
    if (!next) return;
    event.preventDefault();
    onSelect(next.id);
    document.getElementById(tabId(next.id))?.focus();
  };
  return (
    <div className="vn-work-tabs" role="tablist" aria-label={tasksTexts.title} onKeyDown={onKeyDown}>
      {tasksTabs.map((entry) => (
        <button
          key={entry.id}
          type="button"
          role="tab"
          id={tabId(entry.id)}
          aria-controls={tabPanelId(entry.id)}
          aria-selected={entry.id === tab}
          tabIndex={entry.id === tab ? 0 : -1}
          onClick={() => onSelect(entry.id)}
        >
          {entry.label}
        </button>
      ))}
    </div>
  );
}
