import { useCallback, useEffect, useMemo, useState } from "react";
import { fetchOfferedProviders, offeredProviders, type LoginProvider } from "./loginProviders";

export type LoginProvidersState = {
  /** The offered providers in the table's order; empty until the service answers, and after a failure. */
  providers: LoginProvider[];
  /** The list could not be loaded; the screen offers a retry. */
  unavailable: boolean;
  retry: () => void;
};

/** Loads the providers the service offers, on mount and on every retry; a torn-down load changes nothing. */
export function useLoginProviders(serverUrl: string): LoginProvidersState {
  const [offered, setOffered] = useState<string[]>([]);
  const [unavailable, setUnavailable] = useState(false);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    const controller = new AbortController();
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a new request starts without the last one's failure
    setUnavailable(false);
    fetchOfferedProviders(serverUrl, controller.signal).then(
      (ids) => {
        if (!controller.signal.aborted) setOffered(ids);
      },
      () => {
        if (controller.signal.aborted) return;
        setOffered([]);
        setUnavailable(true);
      },
    );
    return () => controller.abort();
  }, [serverUrl, attempt]);

  const retry = useCallback(() => setAttempt((count) => count + 1), []);
  const providers = useMemo(() => offeredProviders(offered), [offered]);
  return { providers, unavailable, retry };
}
