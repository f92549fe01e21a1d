import { AppFrame, type Shell } from "../foundation";
import { lazyScreenTexts } from "./lazyScreenTexts";

export type ScreenLoadFailedProps = { shell: Shell; title: string; text: string; onRetry: () => void };

/** A page whose script could not be loaded: the page's frame, what went wrong and a way to ask again. */
export function ScreenLoadFailed({ shell, title, text, onRetry }: ScreenLoadFailedProps) {
  return (
    <AppFrame shell={shell} title={title}>
      <p className="vn-settings-pw-err" role="alert">
        {text}
      </p>
      <button type="button" className="vn-settings-secondary" onClick={onRetry}>
        {lazyScreenTexts.retry}
      </button>
    </AppFrame>
  );
}
