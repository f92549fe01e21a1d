import { ArrowLeft, Lock, Pencil } from "lucide-react";
import { useEffect, useState } from "react";
import { readActivity, type ProfileActivity } from "./activityModel";
import { activityTexts as t } from "./activityTexts";
import { ActivityViewReport } from "./ActivityViewReport";

export type ActivityViewProps = {
  /** Resolves with the service's answer as received; rejects when it cannot be had. */
  load: () => Promise<unknown>;
  onBack: () => void;
  onEdit: () => void;
  /** Called with the answer as received. Without it there is no export. */
  onExport?: (record: unknown) => void;
};

type Loaded = { received: unknown; activity: ProfileActivity };

/** The profile's activity: loads on mount and on every retry, and draws the report once it has it. */
export function ActivityView({ load, onBack, onEdit, onExport }: ActivityViewProps) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    // An answer that comes after a newer load started, or after the view closed, is dropped.
    let wanted = true;
    load().then(
      (received) => {
        if (!wanted) return;
        const activity = readActivity(received);
        if (activity) setLoaded({ received, activity });
        else setFailed(true);
      },
      () => {
        if (wanted) setFailed(true);
      },
    );
    return () => {
      wanted = false;
    };
  }, [load, attempt]);

  const retry = () => {
    setLoaded(null);
    setFailed(false);
    setAttempt((count) => count + 1);
  };

  let content;
  if (failed) {
    content = (
      <div className="vn-profile-state" role="alert">
        <p>{t.loadFailed}</p>
        <button type="button" onClick={retry}>
          {t.retry}
        </button>
      </div>
    );
  } else if (!loaded) {
    content = (
      <div className="vn-profile-state" role="status">
        {t.loading}
      </div>
    );
  } else {
    const { received } = loaded;
    content = (
      <ActivityViewReport activity={loaded.activity} onExport={onExport ? () => onExport(received) : undefined} />
    );
  }

  return (
    <main className="vn-profile" id="conteudo">
      <div className="vn-profile-toolbar">
        <button type="button" aria-label={t.back} onClick={onBack}>
          <ArrowLeft size={18} aria-hidden="true" />
        </button>
        <span>{t.title}</span>
        <span className="vn-profile-private">
          <Lock size={12} aria-hidden="true" />
          {t.private}
        </span>
        <button type="button" onClick={onEdit}>
          <Pencil size={14} aria-hidden="true" />
          {t.edit}
        </button>
      </div>
      {content}
    </main>
  );
}
