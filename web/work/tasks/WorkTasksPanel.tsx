import { useRef } from "react";
import { useFocusTrap } from "../../foundation";

export type WorkTasksPanelProps = {
  onClose: () => void;
  /** Opens a task's conversation. */
  onOpen: (conversationId: string) => void;
  separadorInicial?: "tarefas" | "agendadas";
};

/** The tasks dialog's frame until its lists land: a modal that closes. */
export function WorkTasksPanel({ onClose }: WorkTasksPanelProps) {
  const panel = useRef<HTMLDivElement>(null);
  useFocusTrap(panel, { aoEscape: onClose });
  return (
    <div className="vn-modal-backdrop" onClick={onClose}>
      <div
        ref={panel}
        className="vn-modal vn-work-tasks"
        role="dialog"
        aria-modal="true"
        aria-label="Tarefas"
        onClick={(event) => event.stopPropagation()}
      >
        <button type="button" onClick={onClose}>
          Fechar
        </button>
      </div>
    </div>
  );
}
