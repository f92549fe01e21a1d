import { useEffect, useSyncExternalStore } from "react";

/** A library loaded on first use: one shared load at a time; a failed load is forgotten so a later use retries. */
export type LazyLibrary<T> = {
  current: () => T | null;
  load: () => Promise<T | null>;
  subscribe: (listener: () => void) => () => void;
};

export function createLazyLibrary<T>(importer: () => Promise<T>): LazyLibrary<T> {
  let library: T | null = null;
  let loading: Promise<T | null> | null = null;
  const listeners = new Set<() => void>();
  return {
    current: () => library,
    load() {
      if (library !== null) return Promise.resolve(library);
      loading ??= importer().then(
        (loaded) => {
          library = loaded;
          for (const listener of [...listeners]) listener();
          return loaded;
        },
        () => {
          loading = null;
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

/** The library once loaded; a component that `wants` it starts the load, and renders again when it arrives. */
export function useLazyLibrary<T>(library: LazyLibrary<T>, wants: boolean): T | null {
  const loaded = useSyncExternalStore(library.subscribe, library.current, library.current);
  useEffect(() => {
    if (wants && loaded === null) void library.load();
  }, [library, wants, loaded]);
  return loaded;
}
