import { useRef, type KeyboardEvent } from "react";
import { dayLabel, dayTooltip, movedDay, type ActivityDay } from "./activityModel";
import { activityTexts } from "./activityTexts";

export type ActivityViewHeatmapProps = {
  days: readonly ActivityDay[];
  levels: readonly number[];
  selected: number | null;
  onSelect: (index: number) => void;
};

/** The year of daily activity, one button per day; arrow keys walk it by days (up, down) and weeks (left, right). */
export function ActivityViewHeatmap({ days, levels, selected, onSelect }: ActivityViewHeatmapProps) {
  const grid = useRef<HTMLDivElement>(null);
  // Only one day is in the tab order: the chosen one, else today.
  const focusable = selected ?? days.length - 1;

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const next = movedDay(index, event.key, days.length);
    if (next === null) return;
    event.preventDefault();
    onSelect(next);
    grid.current?.querySelectorAll<HTMLButtonElement>("button")[next]?.focus();
  };

  return (
    <div className="vn-profile-heatmap" role="group" aria-label={activityTexts.heatmap} ref={grid}>
      {days.map((day, index) => (
        <button
          key={`${String(index)}-${day.date}`}
          type="button"
          className={`vn-profile-day level-${String(levels[index] ?? 0)}`}
          aria-label={dayLabel(day)}
          title={dayTooltip(day)}
          aria-pressed={selected === index}
          tabIndex={index === focusable ? 0 : -1}
          onClick={() => onSelect(index)}
          onKeyDown={(event) => onKeyDown(event, index)}
        />
      ))}
    </div>
  );
}
