import { create } from "zustand";
import type { ApprovalMode } from "../records";

/** What a task view tells the composer about its session. */
export type WorkHandoffState = {
  readonly conversationId: string;
  readonly sessionId: string;
  readonly modo: ApprovalMode;
  /** The task is working. */
  readonly ativa: boolean;
  /** A question is open. */
  readonly pergunta: boolean;
};

/** A request put into the composer; `n` grows with each one, so the same text can be put twice. */
export type ComposerRequest = { readonly texto: string; readonly n: number };

export type WorkHandoff = {
  atual: WorkHandoffState | null;
  paraOComposer: ComposerRequest | null;
  porNoComposer: (texto: string) => void;
  publicar: (state: WorkHandoffState) => void;
  mudarModo: (sessionId: string, modo: ApprovalMode) => void;
};

function sameState(a: WorkHandoffState | null, b: WorkHandoffState): boolean {
  return (
    a !== null &&
    a.conversationId === b.conversationId &&
    a.sessionId === b.sessionId &&
    a.modo === b.modo &&
    a.ativa === b.ativa &&
    a.pergunta === b.pergunta
  );
}

/** The page's one channel between the task views and the composer. */
export const useWorkHandoff = create<WorkHandoff>()((set) => ({
  atual: null,
  paraOComposer: null,
  porNoComposer: (texto) => set((state) => ({ paraOComposer: { texto, n: (state.paraOComposer?.n ?? 0) + 1 } })),
  // Equal states keep the old object, so readers do not render again for nothing.
  publicar: (next) => set((state) => (sameState(state.atual, next) ? state : { atual: { ...next } })),
  mudarModo: (sessionId, modo) =>
    set((state) =>
      state.atual !== null && state.atual.sessionId === sessionId && state.atual.modo !== modo
        ? { atual: { ...state.atual, modo } }
        : state,
    ),
}));

/** Empties the store (between tests, or for another account). */
export function resetWorkHandoff(): void {
  useWorkHandoff.setState({ atual: null, paraOComposer: null });
}
