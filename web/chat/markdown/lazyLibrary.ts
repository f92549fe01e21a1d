import { useEffect, useState } from "react";
import { createLazyModule, type LazyModule } from "../../foundation";

/** A library loaded on first use: one shared load at a time; a failed load is forgotten so a later use retries. */
export type LazyLibrary<T> = LazyModule<T>;

export const createLazyLibrary: <T>(importer: () => Promise<T>) => LazyLibrary<T> = createLazyModule;

/**
 * The library once loaded; a component that `wants` it starts the load, and renders again when it arrives. A state
 * and one effect that listens only while the library is missing: lighter than an external-store subscription, and
 * a long thread holds one of these per formula and code block.
 */
export function useLazyLibrary<T>(library: LazyLibrary<T>, wants: boolean): T | null {
  const [loaded, setLoaded] = useState(library.current);
  const current = loaded ?? library.current();
  useEffect(() => {
    if (current !== null) return;
    const take = () => {
      setLoaded(() => library.current());
    };
    const unsubscribe = library.subscribe(take);
    // The shared load also answers a library that arrived between the render and this effect, untold.
    if (wants) void library.load().then(take);
    return unsubscribe;
  }, [library, wants, current]);
  return current;
}
