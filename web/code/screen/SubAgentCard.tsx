import { Bot, Check, CircleAlert, LoaderCircle, Square } from "lucide-react";
import { MarkdownView } from "../../chat";
import type { SubAgentProgress } from "../subAgents";
import { subAgentStatusLabels } from "../subAgentTexts";
import { agentCardLabel, agentTokensText, stopAgentLabel } from "./codeScreenTexts";

const statusIcons = { running: LoaderCircle, completed: Check, failed: CircleAlert, cancelled: Square } as const;

export function SubAgentCard({ agent, onStop }: { agent: SubAgentProgress; onStop?: () => void }) {
  const Icon = statusIcons[agent.status];
  const tokens = agent.inputTokens + agent.outputTokens;
  return (
    <section className={`vn-agent-card is-${agent.status}`} aria-label={agentCardLabel(agent.title)}>
      <div className="vn-agent-heading">
        <span className="vn-agent-avatar">
          <Bot size={18} aria-hidden="true" />
        </span>
        <div>
          <strong>{agent.title}</strong>
          <div className="vn-agent-state">
            <Icon size={12} aria-hidden="true" />
            <span>
              {subAgentStatusLabels[agent.status]}
              {agent.status === "running" && agent.tool ? ` · ${agent.tool}` : ""}
            </span>
          </div>
        </div>
        {agent.status === "running" ? (
          <button type="button" aria-label={stopAgentLabel(agent.title)} onClick={onStop}>
            <Square size={12} aria-hidden="true" /> Parar
          </button>
        ) : null}
      </div>
      <div className="vn-agent-meta">
        <span>Só leitura</span>
        <span>{Math.round(agent.elapsedMs / 1000)} s</span>
        {tokens > 0 ? <span>{agentTokensText(tokens)}</span> : null}
      </div>
      {agent.output ? (
        <details>
          <summary>Ver resultado</summary>
          <MarkdownView text={agent.output} />
        </details>
      ) : null}
    </section>
  );
}
