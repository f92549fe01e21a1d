/**
 * The last fill applied by any composer, by number: a composer that mounts later (the welcome view giving way to the
 * thread) must not put the same request in again.
 */
export function createAppliedFills() {
  let last: number | null = null;
  return {
    isApplied: (n: number): boolean => n === last,
    mark: (n: number): void => {
      last = n;
    },
    reset: (): void => {
      last = null;
    },
  };
}

/** The page's one memory of applied fills. */
export const appliedFills = createAppliedFills();

export function resetAppliedFills(): void {
  appliedFills.reset();
}
