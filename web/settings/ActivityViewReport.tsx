import { ChevronDown, Download, Lock } from "lucide-react";
import { activityInitials, compactNumber, fullNumber, type ProfileActivity } from "./activityModel";
import { activityTexts as t } from "./activityTexts";
import { ActivityViewChart } from "./ActivityViewChart";
import { ActivityViewModels } from "./ActivityViewModels";

export type ActivityViewReportProps = { activity: ProfileActivity; onExport?: () => void };

/** The loaded activity: who, how much, when, with which models, and what the figures cover. */
export function ActivityViewReport({ activity, onExport }: ActivityViewReportProps) {
  const figures = [
    { label: t.peakDay, shown: compactNumber(activity.peakDayTokens), full: activity.peakDayTokens },
    { label: t.currentStreak, shown: fullNumber(activity.currentStreak), full: activity.currentStreak },
    { label: t.longestStreak, shown: fullNumber(activity.longestStreak), full: activity.longestStreak },
  ];
  const insights = [
    { term: t.conversations, value: fullNumber(activity.totals.conversations) },
    { term: t.requestsTotal, value: fullNumber(activity.totals.requests) },
    { term: t.inputTokens, value: compactNumber(activity.totals.inputTokens) },
    { term: t.outputTokens, value: compactNumber(activity.totals.outputTokens) },
  ];
  return (
    <>
      <section className="vn-profile-identity">
        <div className="vn-profile-avatar" aria-hidden="true">
          {activityInitials(activity.name)}
        </div>
        <div className="vn-profile-name">
          <h1>{activity.name}</h1>
          <p>
            <span>{t.account}</span>
          </p>
        </div>
      </section>
      <section className="vn-profile-overview" aria-label={t.overview}>
        <div className="vn-profile-total" title={`${fullNumber(activity.totals.tokens)}${t.totalTooltipSuffix}`}>
          <span>{t.totalLabel}</span>
          <strong>{compactNumber(activity.totals.tokens)}</strong>
          <small>{t.totalLine}</small>
        </div>
        <div className="vn-profile-stats">
          {figures.map((figure) => (
            <div key={figure.label} title={`${figure.label}: ${fullNumber(figure.full)}`}>
              <strong>{figure.shown}</strong>
              <span>{figure.label}</span>
            </div>
          ))}
        </div>
      </section>
      <ActivityViewChart activity={activity} />
      <section className="vn-profile-section">
        <h2>{t.summary}</h2>
        <dl className="vn-profile-insights">
          {insights.map((entry) => (
            <div key={entry.term}>
              <dt>{entry.term}</dt>
              <dd>{entry.value}</dd>
            </div>
          ))}
        </dl>
      </section>
      <ActivityViewModels models={activity.models} />
      <footer className="vn-profile-footer">
        <details>
          <summary>
            <Lock size={13} aria-hidden="true" />
            {t.about}
            <ChevronDown className="vn-profile-disclosure" size={14} aria-hidden="true" />
          </summary>
          <p>
            {t.aboutText}
            {activity.timeZone}.
          </p>
        </details>
        {onExport ? (
          <button type="button" onClick={onExport}>
            <Download size={14} aria-hidden="true" />
            {t.export}
          </button>
        ) : null}
      </footer>
    </>
  );
}
