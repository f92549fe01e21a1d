import { MessageSquare, Terminal } from "lucide-react";

export type Workspace = "chat" | "code";

/** The Chat and Code switch. */
export function WorkspaceSwitch({ active, onNavigate }: { active: Workspace; onNavigate: (path: string) => void }) {
  return (
    <nav className="vn-workspace-switch" aria-label="Espaço de trabalho">
      <button
        type="button"
        aria-label="Chat"
        aria-current={active === "chat" ? "page" : undefined}
        onClick={() => onNavigate("/chat")}
      >
        <MessageSquare size={16} aria-hidden="true" />
        <span>Chat</span>
      </button>
      <button
        type="button"
        aria-label="Code"
        aria-current={active === "code" ? "page" : undefined}
        onClick={() => onNavigate("/code")}
      >
        <Terminal size={16} aria-hidden="true" />
        <span>Code</span>
      </button>
    </nav>
  );
}
