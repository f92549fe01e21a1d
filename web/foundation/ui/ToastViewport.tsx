import { useEffect, useState } from "react";
import { currentToasts, dismissToast, subscribeToasts, type Toast } from "./toasts";

/** The live region that shows the page's toasts. */
export function ToastViewport() {
  const [toasts, setToasts] = useState<readonly Toast[]>(currentToasts);

  useEffect(() => {
    // A toast may have come or gone between the first render and this subscription.
    // eslint-disable-next-line react-hooks/set-state-in-effect -- catches a toast that came between render and subscription
    setToasts(currentToasts());
    return subscribeToasts(setToasts);
  }, []);

  if (toasts.length === 0) return null;
  return (
    <div className="vn-toasts" role="status" aria-live="polite">
      {toasts.map((entry) => (
        <div key={entry.id} className={entry.tone === "error" ? "vn-toast vn-toast-error" : "vn-toast"}>
          <span>{entry.message}</span>
          <button type="button" className="vn-toast-x" aria-label="Fechar aviso" onClick={() => dismissToast(entry.id)}>
            ×
          </button>
        </div>
      ))}
    </div>
  );
}
