// The sub-agents of a task, gathered from its events.

import type { WorkEvent } from "../records";

export type SubAgentState = "a_correr" | "concluido" | "falhou" | "parado";

export interface SubAgentLogEntry {
  readonly seq: number;
  readonly texto: string;
  readonly erro?: boolean;
}

export interface WorkSubAgent {
  readonly id: string;
  readonly objetivo: string;
  readonly estado: SubAgentState;
  readonly resultado?: string;
  readonly passos?: number;
  readonly registo: SubAgentLogEntry[];
}

type Draft = { -readonly [K in keyof WorkSubAgent]: WorkSubAgent[K] };

const STATES = new Set<string>(["a_correr", "concluido", "falhou", "parado"]);

function stateOf(value: string | undefined): SubAgentState {
  return value !== undefined && STATES.has(value) ? (value as SubAgentState) : "concluido";
}

/** Every sub-agent by id, in order of first appearance. */
export function readSubAgents(events: readonly WorkEvent[]): WorkSubAgent[] {
  const agents = new Map<string, Draft>();
  const record = (id: string, objetivo: string): Draft => {
    let agent = agents.get(id);
    if (!agent) {
      agent = { id, objetivo, estado: "a_correr", registo: [] };
      agents.set(id, agent);
    }
    return agent;
  };
  for (const event of events) {
    if (event.tipo === "subagente") {
      const id = event.id;
      if (!id) continue;
      const agent = record(id, event.objetivo ?? "");
      if (!agent.objetivo && event.objetivo) agent.objetivo = event.objetivo;
      if (event.fase === "inicio") continue;
      agent.estado = stateOf(event.estado);
      if (event.resultado !== undefined) agent.resultado = event.resultado;
      if (event.passos !== undefined) agent.passos = event.passos;
      continue;
    }
    const owner = event.subagente;
    if (!owner) continue;
    if (event.tipo === "passo") {
      record(owner, "").registo.push({ seq: event.seq, texto: event.texto ?? "" });
    } else if (event.tipo === "ferramenta" && event.fase === "fim") {
      const label = event.rotulo ?? event.nome ?? "";
      const texto = event.resultado ? `${label}: ${event.resultado}` : label;
      const entry: SubAgentLogEntry =
        event.erro === true ? { seq: event.seq, texto, erro: true } : { seq: event.seq, texto };
      record(owner, "").registo.push(entry);
    }
  }
  return [...agents.values()];
}
