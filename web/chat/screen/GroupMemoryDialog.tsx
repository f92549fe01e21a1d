import { Brain, Save } from "lucide-react";
import { useState } from "react";
import type { ConversationGroup } from "../records";
import { ModalClose, ModalFrame } from "./ModalFrame";

export type GroupMemoryDialogProps = {
  group: ConversationGroup;
  onClose: () => void;
  onSave: (group: ConversationGroup, memory: string) => void;
};

export const memoryMaxLength = 4000;

/** Edits the shared memory that every conversation of a group takes in. */
export function GroupMemoryDialog({ group, onClose, onSave }: GroupMemoryDialogProps) {
  const [memory, setMemory] = useState(group.memory);
  return (
    <ModalFrame label="Memória partilhada" onClose={onClose}>
      <div className="vn-modal-head">
        <h2 className="vn-modal-title">
          <Brain size={16} aria-hidden="true" />
          {`Memória de «${group.name}»`}
        </h2>
        <ModalClose onClose={onClose} />
      </div>
      <div className="vn-modal-body">
        <p className="vn-modal-hint">
          Este contexto entra em todas as conversas do grupo — factos, preferências, o projeto.
        </p>
        <textarea
          className="vn-modal-textarea"
          aria-label="Memória partilhada"
          rows={8}
          maxLength={memoryMaxLength}
          placeholder="Ex.: Estamos a construir uma app de receitas em React Native. O público são famílias…"
          value={memory}
          onChange={(event) => setMemory(event.target.value)}
        />
        <div className="vn-modal-actions">
          <button
            type="button"
            className="vn-edit-save"
            onClick={() => {
              onClose();
              onSave(group, memory);
            }}
          >
            <Save size={14} aria-hidden="true" /> Guardar
          </button>
        </div>
      </div>
    </ModalFrame>
  );
}
