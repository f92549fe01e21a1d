import { useEffect, useRef } from "react";
import type { ApprovalMode } from "../records";
import { useWorkHandoff, type WorkHandoffState } from "./workHandoffStore";

/**
 * A task view's side of the hand-off: it publishes its session's state while it shows the session's current task in
 * a known conversation (null otherwise), and reads back the approval mode the composer may have changed since.
 */
export function usePublishHandoff(state: WorkHandoffState | null): ApprovalMode | null {
  const publicar = useWorkHandoff((store) => store.publicar);
  const sessionId = state?.sessionId ?? null;
  const handedBack = useWorkHandoff((store) =>
    sessionId !== null && store.atual?.sessionId === sessionId ? store.atual.modo : null,
  );
  const conversationId = state?.conversationId ?? null;
  const modo = state?.modo ?? null;
  const ativa = state?.ativa ?? false;
  const pergunta = state?.pergunta ?? false;
  // The task's own mode as last published: until the task says otherwise, a mode the composer chose stands.
  const published = useRef<{ sessionId: string; modo: ApprovalMode } | null>(null);

  useEffect(() => {
    if (conversationId === null || sessionId === null || modo === null) return;
    const atual = useWorkHandoff.getState().atual;
    const unchanged = published.current?.sessionId === sessionId && published.current.modo === modo;
    const chosen = unchanged && atual?.sessionId === sessionId ? atual.modo : modo;
    published.current = { sessionId, modo };
    publicar({ conversationId, sessionId, modo: chosen, ativa, pergunta });
  }, [publicar, conversationId, sessionId, modo, ativa, pergunta]);

  return handedBack;
}
