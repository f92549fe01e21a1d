import { FileCodeCorner } from "lucide-react";
import { MarkdownView } from "../../chat";
import type { CodeItem } from "../codeSessions";
import { DiffView } from "./DiffView";
import { SubAgentCard } from "./SubAgentCard";
import { ToolStep } from "./ToolStep";

const todoMarks = { completed: "✔", in_progress: "▸", pending: "○" } as const;

export type CodeItemViewProps = {
  item: CodeItem;
  running: boolean;
  onUndo: (id: string) => void;
  onStopAgent: (id: string) => void;
};

export function CodeItemView({ item, running, onUndo, onStopAgent }: CodeItemViewProps) {
  switch (item.kind) {
    case "user":
      return <div className="vn-code-user">{item.text}</div>;
    case "assistant":
      return (
        <div className="vn-code-asst">
          <MarkdownView text={item.text} />
        </div>
      );
    case "error":
      return <div className="vn-code-err">⚠ {item.text}</div>;
    case "tool":
      return <ToolStep step={item} />;
    case "plan": {
      const done = item.todos.filter((todo) => todo.status === "completed").length;
      return (
        <div className="vn-code-plan">
          <div className="vn-code-plan-cabeca">
            <span className="vn-code-plan-titulo">Plano</span>
            <span className="vn-code-plan-conta">
              {done}/{item.todos.length}
            </span>
          </div>
          {item.todos.map((todo, i) => (
            <div key={i} className={`vn-code-todo is-${todo.status}`}>
              <span className="vn-code-todo-mark">{todoMarks[todo.status]}</span>
              <span>{todo.content}</span>
            </div>
          ))}
        </div>
      );
    }
    case "agent":
      return <SubAgentCard agent={item.agent} onStop={() => onStopAgent(item.agent.id)} />;
    case "mudanca":
      return (
        <details className={item.revertida ? "vn-code-mudanca is-revertida" : "vn-code-mudanca"}>
          <summary>
            <FileCodeCorner size={15} aria-hidden="true" />
            {item.caminho}
            <span>{item.revertida ? "Desfeita" : "Alterado"}</span>
          </summary>
          <DiffView caminho={item.caminho} antes={item.antes} depois={item.depois} />
          <div className="vn-code-mudanca-acoes">
            {item.revertida ? (
              <span className="vn-code-mudanca-nota">desfeita</span>
            ) : (
              <button
                type="button"
                className="vn-code-btn vn-code-btn-sm"
                disabled={running}
                onClick={() => onUndo(item.id)}
              >
                Desfazer
              </button>
            )}
          </div>
        </details>
      );
  }
}
