import { chunkTexts } from "./chunkTexts";

/** The thread's box when its script could not be loaded: what went wrong and a way to ask again. */
export function ThreadLoadFailed({ onRetry }: { onRetry: () => void }) {
  return (
    <div className="vn-thread">
      <p className="vn-settings-pw-err" role="alert">
        {chunkTexts.threadFailed}{" "}
        <button type="button" className="vn-settings-secondary" onClick={onRetry}>
          {chunkTexts.retry}
        </button>
      </p>
    </div>
  );
}
