import type { Model } from "./records";

export const warmupWindowMs = 120_000;

export type WarmupTrigger = "abrir" | "visivel" | "composer" | "modelo";

/** Whether choosing or using the model warrants a warm-up: a chosen model whose label begins "Vorn Zell". */
export function isWarmupModel(model: string, auto: string, models: readonly Model[]): boolean {
  return model !== auto && models.some((entry) => entry.spec === model && entry.label.startsWith("Vorn Zell"));
}

/**
 * At most one warm-up per window: `tentar` sends when the window has passed since its last send. The send starts
 * after the current step and its failure is ignored.
 */
export function createWarmupThrottle(options: { janelaMs?: number; agora?: () => number } = {}) {
  const janelaMs = options.janelaMs ?? warmupWindowMs;
  const agora = options.agora ?? Date.now;
  let last: number | null = null;
  return {
    tentar(send: () => Promise<unknown>): boolean {
      const now = agora();
      if (last !== null && now - last < janelaMs) return false;
      last = now;
      setTimeout(() => {
        send().catch(() => undefined);
      }, 0);
      return true;
    },
  };
}
