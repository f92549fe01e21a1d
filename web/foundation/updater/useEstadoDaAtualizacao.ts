import { useSyncExternalStore } from "react";
import type { GestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import type { EstadoDaAtualizacao } from "./EstadoDaAtualizacao";

/** The manager's current state; the view re-renders on every change. */
export function useEstadoDaAtualizacao(gestor: GestorDeAtualizacoes): EstadoDaAtualizacao {
  return useSyncExternalStore(gestor.subscrever, gestor.estado, gestor.estado);
}
