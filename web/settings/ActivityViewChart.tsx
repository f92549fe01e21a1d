import { useState } from "react";
import { axisStart, chartNote, dayLevels, weekBars, type ChartMode, type ProfileActivity } from "./activityModel";
import { activityTexts } from "./activityTexts";
import { ActivityViewBars } from "./ActivityViewBars";
import { ActivityViewHeatmap } from "./ActivityViewHeatmap";

const modes: readonly ChartMode[] = ["daily", "weekly", "cumulative"];

/** "Atividade": the period's chart in one of three views, its axis and the note that explains the choice. */
export function ActivityViewChart({ activity }: { activity: ProfileActivity }) {
  const [mode, setMode] = useState<ChartMode>("daily");
  const [selected, setSelected] = useState<number | null>(null);
  const [barText, setBarText] = useState<string | null>(null);
  const { days } = activity;

  const choose = (next: ChartMode) => {
    setMode(next);
    setSelected(null);
    setBarText(null);
  };

  const selectedDay = mode === "daily" && selected !== null ? (days[selected] ?? null) : null;
  return (
    <section className="vn-profile-section">
      <div className="vn-profile-section-title">
        <h2>{activityTexts.activity}</h2>
        <span className="vn-profile-period">{activityTexts.period}</span>
      </div>
      <div className="vn-profile-segments" role="group" aria-label={activityTexts.modesGroup}>
        {modes.map((candidate) => (
          <button key={candidate} type="button" aria-pressed={mode === candidate} onClick={() => choose(candidate)}>
            {activityTexts.modes[candidate]}
          </button>
        ))}
      </div>
      <p className="vn-profile-caption">{activityTexts.caption}</p>
      {mode === "daily" ? (
        <ActivityViewHeatmap days={days} levels={dayLevels(days)} selected={selected} onSelect={setSelected} />
      ) : (
        <ActivityViewBars bars={weekBars(days, mode)} mode={mode} onPick={setBarText} />
      )}
      <div className="vn-profile-axis">
        <span>{axisStart(days[0]?.date)}</span>
        <span>{activityTexts.today}</span>
      </div>
      <p className="vn-profile-chart-note" aria-live="polite">
        {chartNote(selectedDay, mode === "daily" ? null : barText, activity.activeDays)}
      </p>
    </section>
  );
}
