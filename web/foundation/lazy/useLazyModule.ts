import { useCallback, useEffect, useState } from "react";
import type { LazyModule } from "./lazyModule";

export type LazyModuleState<T> = {
  /** The module once loaded (by this component or any other), else null. */
  value: T | null;
  /** This component's own ask failed; a failure of an earlier ask elsewhere does not count. */
  failed: boolean;
  /** Asks again after a failure. */
  retry: () => void;
};

/** The module a component needs: it asks for it while `wants`, and renders again when the load ends. */
export function useLazyModule<T>(module: LazyModule<T>, wants = true): LazyModuleState<T> {
  const [, setLoads] = useState(0);
  const [failed, setFailed] = useState(false);
  const [asks, setAsks] = useState(0);
  const value = module.current();
  const missing = value === null;

  useEffect(() => {
    if (!missing) return;
    let wanted = true;
    // A load asked for elsewhere also shows here.
    const unsubscribe = module.subscribe(() => {
      if (wanted && module.current() !== null) setLoads((count) => count + 1);
    });
    if (wants) {
      void module.load().then((loaded) => {
        if (!wanted) return;
        if (loaded === null) setFailed(true);
        else setLoads((count) => count + 1);
      });
    }
    return () => {
      wanted = false;
      unsubscribe();
    };
  }, [module, wants, missing, asks]);

  const retry = useCallback(() => {
    setFailed(false);
    setAsks((count) => count + 1);
  }, []);

  return { value, failed: failed && missing, retry };
}
