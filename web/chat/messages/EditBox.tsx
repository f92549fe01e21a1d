import { Check, X } from "lucide-react";
import { useState } from "react";

/** The box a user message is edited in, mounted only while it is edited: it starts from the message's text. */
export function EditBox({ text, onDone }: { text: string; onDone: (next: string | null) => void }) {
  const [draft, setDraft] = useState(text);
  return (
    <div className="vn-edit-box">
      <textarea
        className="vn-edit-input"
        rows={3}
        aria-label="Editar mensagem"
        value={draft}
        autoFocus
        onChange={(event) => setDraft(event.target.value)}
      />
      <div className="vn-edit-actions">
        <button type="button" className="vn-edit-cancel" onClick={() => onDone(null)}>
          <X size={14} aria-hidden="true" />
          Cancelar
        </button>
        <button type="button" className="vn-edit-save" onClick={() => onDone(draft)}>
          <Check size={14} aria-hidden="true" />
          Guardar e enviar
        </button>
      </div>
    </div>
  );
}
