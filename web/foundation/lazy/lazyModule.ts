/**
 * A module loaded on first ask: one load at a time however many ask, the module kept once loaded, and a failed load
 * kept as the failure (for the views to show) until the next ask, which tries again. Nothing here throws.
 */
export type LazyModule<T> = {
  /** The module once loaded, else null. */
  current: () => T | null;
  /** What the last load failed with, until the next ask; null when it has not failed. */
  failure: () => unknown;
  /** Starts the load, or joins the one under way; answers the module, or null when the load failed. */
  load: () => Promise<T | null>;
  /** Told when a load ends, well or not. */
  subscribe: (listener: () => void) => () => void;
};

export function createLazyModule<T>(importer: () => Promise<T>): LazyModule<T> {
  let loaded: T | null = null;
  let failure: unknown = null;
  let loading: Promise<T | null> | null = null;
  const listeners = new Set<() => void>();
  const tell = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    current: () => loaded,
    failure: () => failure,
    load() {
      if (loaded !== null) return Promise.resolve(loaded);
      if (loading) return loading;
      failure = null;
      // The importer may throw before it answers a promise; that is a failed load too.
      loading = Promise.resolve()
        .then(importer)
        .then(
          (value) => {
            loaded = value;
            loading = null;
            tell();
            return value;
          },
          (error: unknown) => {
            failure = error ?? new Error("load failed");
            loading = null;
            tell();
            return null;
          },
        );
      return loading;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}
