import { useCallback, useEffect, useRef, useState } from "react";
import { escolhaInicial, guardarEscolha, lerMemoria, type ModelChoice } from "./modelMemory";
import { useLatest } from "../foundation";

/** The model choice of the open conversation, restored from and remembered in the model memory. */
export function useModeloDaConversa(
  email: string,
  conversationId: string | null,
  allowed: readonly string[],
  initial: ModelChoice,
): [ModelChoice, (change: Partial<ModelChoice>) => void] {
  const [choice, setChoice] = useState<ModelChoice>(initial);
  // The choice just made, before React renders it.
  const latestChoice = useRef(choice);
  const latest = useLatest({ email, conversationId });
  const first = useRef(true);
  // The list's content, not its identity, says whether it changed.
  const allowedKey = JSON.stringify(allowed);

  useEffect(() => {
    const restored = escolhaInicial(
      lerMemoria(email),
      conversationId,
      JSON.parse(allowedKey) as string[],
      first.current,
    );
    first.current = false;
    if (restored) {
      latestChoice.current = restored;
      setChoice(restored);
    }
  }, [email, conversationId, allowedKey]);

  const update = useCallback(
    (change: Partial<ModelChoice>) => {
      const next = { ...latestChoice.current, ...change };
      latestChoice.current = next;
      setChoice(next);
      guardarEscolha(latest.current.email, latest.current.conversationId, next);
    },
    [latest],
  );

  return [choice, update];
}
