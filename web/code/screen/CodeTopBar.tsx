import { GitBranch, PanelRight, Smartphone, SquarePen } from "lucide-react";
import { useState } from "react";
import { ToolbarSlot } from "../../foundation";
import { reviewToggleText } from "./codeScreenTexts";

export type CodeTopBarProps = {
  folderName: string | null;
  branch: string | null;
  connected: boolean;
  hasItems: boolean;
  busy: boolean;
  pending: boolean;
  changes: number;
  /** Whether the review pane is shown. */
  reviewOpen: boolean;
  /** True when the screen has a folder: a new conversation is a new session of it, asked at once. */
  hasFolder: boolean;
  onNewConversation: () => void;
  onToggleReview: () => void;
};

export function CodeTopBar(props: CodeTopBarProps) {
  const [armed, setArmed] = useState(false);
  const newConversation = () => {
    if (props.hasFolder) {
      props.onNewConversation();
    } else if (armed) {
      setArmed(false);
      props.onNewConversation();
    } else {
      setArmed(true);
    }
  };
  return (
    <ToolbarSlot>
      <div className="vn-code-topbar">
        <div className="vn-code-project-heading">
          <span className="vn-code-wordmark">{props.folderName ?? "Vorn Code"}</span>
          {props.branch !== null ? (
            <span className="vn-code-branch">
              <GitBranch size={13} aria-hidden="true" />
              {props.branch}
            </span>
          ) : null}
        </div>
        <span className="vn-code-topbar-spacer" />
        {props.connected ? (
          <span className="vn-code-remote" title="Sessão disponível na app móvel">
            <Smartphone size={14} aria-hidden="true" />
            <span>Ligado</span>
          </span>
        ) : null}
        {props.hasItems ? (
          <button
            type="button"
            className="vn-code-topbtn"
            title="Nova conversa neste projeto"
            disabled={props.busy}
            onClick={newConversation}
            onBlur={() => setArmed(false)}
          >
            <SquarePen size={16} aria-hidden="true" />
            {armed ? "Confirmar nova conversa" : "Nova conversa"}
          </button>
        ) : null}
        <button
          type="button"
          className={props.pending ? "vn-code-topbtn has-pending" : "vn-code-topbtn"}
          title="Rever alterações"
          aria-controls="code-review"
          aria-expanded={props.reviewOpen}
          onClick={props.onToggleReview}
        >
          <PanelRight size={17} aria-hidden="true" />
          {reviewToggleText(props.pending, props.changes)}
        </button>
      </div>
    </ToolbarSlot>
  );
}
