import { useCallback, useEffect, useState, type RefObject } from "react";
import type { ChatTransport } from "./chatTransport";
import { createWarmupThrottle, isWarmupModel, type WarmupTrigger } from "./modelWarmup";
import type { Model } from "./records";
import { useLatest } from "../foundation";

export type ModelWarmupOptions = {
  transport: Pick<ChatTransport, "warmup">;
  models: readonly Model[];
  model: string;
  auto: string;
  ativo: boolean;
  composerRef: RefObject<HTMLElement | null>;
  agora?: () => number;
};

/** Warms the chosen model up when the chat opens, becomes visible, the composer gains focus or a model is chosen. */
export function useModelWarmup(options: ModelWarmupOptions): { aoEscolherModelo: (modelId: string) => void } {
  const latestRef = useLatest(options);
  // eslint-disable-next-line react-hooks/refs -- the clock is read when a warm-up is tried, never during render
  const [throttle] = useState(() => createWarmupThrottle({ agora: () => (latestRef.current.agora ?? Date.now)() }));

  const trigger = useCallback(
    (gatilho: WarmupTrigger, model?: string) => {
      const { ativo, auto, models, transport } = latestRef.current;
      if (!ativo || !isWarmupModel(model ?? latestRef.current.model, auto, models)) return;
      if (document.visibilityState !== "visible") return;
      throttle.tentar(() => transport.warmup({ gatilho }));
    },
    [latestRef, throttle],
  );

  useEffect(() => {
    trigger("abrir");
  }, [trigger]);

  useEffect(() => {
    const onVisibility = () => trigger("visivel");
    document.addEventListener("visibilitychange", onVisibility);
    return () => document.removeEventListener("visibilitychange", onVisibility);
  }, [trigger]);

  // The composer's input may be replaced; the focus listener follows whichever element the ref holds now.
  const [composer, setComposer] = useState<HTMLElement | null>(null);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- runs after every commit: the ref may hold a new element
  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the ref's element is known only after the commit
    if (options.composerRef.current !== composer) setComposer(options.composerRef.current);
  });
  useEffect(() => {
    if (!composer) return;
    const onFocus = () => trigger("composer");
    composer.addEventListener("focus", onFocus);
    return () => composer.removeEventListener("focus", onFocus);
  }, [composer, trigger]);

  const aoEscolherModelo = useCallback((modelId: string) => trigger("modelo", modelId), [trigger]);
  return { aoEscolherModelo };
}
