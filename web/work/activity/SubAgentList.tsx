import { Check, CircleAlert, Loader2, Square, Users } from "lucide-react";
import { useMemo } from "react";
import type { WorkEvent } from "../records";
import { doneCount, logHead, subAgentTexts } from "./activityTexts";
import { readSubAgents, type SubAgentState } from "./readSubAgents";

export type SubAgentListProps = { eventos: readonly WorkEvent[] };

function StateIcon({ estado }: { estado: SubAgentState }) {
  if (estado === "a_correr") return <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />;
  if (estado === "concluido") return <Check size={14} aria-hidden="true" />;
  if (estado === "falhou") return <CircleAlert size={14} aria-hidden="true" />;
  return <Square size={14} aria-hidden="true" />;
}

/** The sub-agents the task delegated to, each with its result and log. */
export function SubAgentList({ eventos }: SubAgentListProps) {
  const agents = useMemo(() => readSubAgents(eventos), [eventos]);
  if (agents.length === 0) return null;
  const done = agents.filter((agent) => agent.estado === "concluido").length;
  return (
    <section className="vn-work-subs" aria-label={subAgentTexts.section}>
      <header>
        <Users size={14} aria-hidden="true" />
        {subAgentTexts.head}
        <span>{doneCount(done, agents.length)}</span>
      </header>
      <ul>
        {agents.map((agent) => (
          <li key={agent.id}>
            <details className="vn-work-sub" data-estado={agent.estado}>
              <summary>
                <StateIcon estado={agent.estado} />
                <strong>{agent.objetivo || subAgentTexts.untitled}</strong>
                <span className="vn-work-pill">{subAgentTexts.states[agent.estado]}</span>
              </summary>
              <div className="vn-work-sub-body">
                {agent.resultado ? <p>{agent.resultado}</p> : null}
                {agent.registo.length > 0 ? (
                  <>
                    <p className="vn-work-sub-log">{logHead(agent.registo.length)}</p>
                    <ol>
                      {agent.registo.map((entry) => (
                        <li key={entry.seq} data-erro={entry.erro ? "true" : undefined}>
                          {entry.texto}
                        </li>
                      ))}
                    </ol>
                  </>
                ) : null}
                {!agent.resultado && agent.registo.length === 0 ? (
                  <p>{agent.estado === "a_correr" ? subAgentTexts.starting : subAgentTexts.noLog}</p>
                ) : null}
              </div>
            </details>
          </li>
        ))}
      </ul>
    </section>
  );
}
