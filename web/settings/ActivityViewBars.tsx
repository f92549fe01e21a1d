import { barHeights, barLabel, barNote, barTooltip, type ActivityBar } from "./activityModel";
import { activityTexts } from "./activityTexts";

export type ActivityViewBarsProps = {
  bars: readonly ActivityBar[];
  mode: "weekly" | "cumulative";
  onPick: (note: string) => void;
};

/** Tokens per week, or summed up to each week. */
export function ActivityViewBars({ bars, mode, onPick }: ActivityViewBarsProps) {
  const heights = barHeights(bars);
  return (
    <div
      className="vn-profile-bars"
      role="group"
      aria-label={mode === "weekly" ? activityTexts.weeklyChart : activityTexts.cumulativeChart}
    >
      {bars.map((bar, index) => (
        <button
          key={bar.date}
          type="button"
          style={{ height: `${String(heights[index])}%` }}
          aria-label={barLabel(bar, mode)}
          title={barTooltip(bar)}
          onClick={() => onPick(barNote(bar))}
        />
      ))}
    </div>
  );
}
