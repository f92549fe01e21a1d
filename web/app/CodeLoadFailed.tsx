import { lazyScreenTexts } from "./lazyScreenTexts";

/** The coding workspace whose script could not be loaded, with a way to ask again. */
export function CodeLoadFailed({ onRetry }: { onRetry: () => void }) {
  return (
    <div className="vn-offline">
      <div className="vn-offline-card">
        <p className="vn-offline-title" role="alert">
          {lazyScreenTexts.codeFailed}
        </p>
        <button type="button" className="vn-offline-retry" onClick={onRetry}>
          {lazyScreenTexts.retry}
        </button>
      </div>
    </div>
  );
}
