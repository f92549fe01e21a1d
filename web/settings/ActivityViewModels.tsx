import { Orbit, Sparkles, Zap } from "lucide-react";
import { compactNumber, fullNumber, modelIcon, type ActivityModel } from "./activityModel";
import { activityTexts } from "./activityTexts";

const icons = { zap: Zap, orbit: Orbit, sparkles: Sparkles } as const;

/** "Modelos": the models used, most used first. */
export function ActivityViewModels({ models }: { models: readonly ActivityModel[] }) {
  return (
    <section className="vn-profile-section">
      <h2>{activityTexts.models}</h2>
      {models.length === 0 ? (
        <p className="vn-profile-chart-note">{activityTexts.noModels}</p>
      ) : (
        <ol className="vn-profile-models">
          {models.map((model, index) => {
            const Icon = icons[modelIcon(model.name)];
            return (
              <li key={`${String(index)}-${model.name}`}>
                <span className="vn-profile-model-icon">
                  <Icon size={16} aria-hidden="true" />
                </span>
                <div>
                  <strong>{model.name}</strong>
                  <small>
                    {index === 0 ? activityTexts.mostUsed : `${compactNumber(model.tokens)}${activityTexts.tokens}`}
                  </small>
                </div>
                <span className="vn-profile-model-count">
                  {fullNumber(model.requests)} {activityTexts.modelRequests}
                </span>
              </li>
            );
          })}
        </ol>
      )}
    </section>
  );
}
