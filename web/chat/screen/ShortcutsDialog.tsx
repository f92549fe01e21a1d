import { Keyboard } from "lucide-react";
import { ModalClose, ModalFrame } from "./ModalFrame";
import { shortcutList } from "./shortcuts";

/** The list of the chat's keyboard shortcuts. */
export function ShortcutsDialog({ onClose }: { onClose: () => void }) {
  return (
    <ModalFrame label="Atalhos de teclado" onClose={onClose}>
      <div className="vn-modal-head">
        <h2 className="vn-modal-title">
          <Keyboard size={16} aria-hidden="true" />
          Atalhos de teclado
        </h2>
        <ModalClose onClose={onClose} />
      </div>
      <div className="vn-modal-body">
        {shortcutList.map((entry) => (
          <div key={entry.meaning} className="vn-shortcut-row">
            <span className="vn-shortcut-label">{entry.meaning}</span>
            <kbd className="vn-kbd">{entry.key}</kbd>
          </div>
        ))}
      </div>
    </ModalFrame>
  );
}
