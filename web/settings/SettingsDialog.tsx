import { X } from "lucide-react";
import { type SessionUser, ToastViewport, type GestorDeAtualizacoes } from "../foundation";

export type SettingsDialogProps = {
  open: boolean;
  section?: string;
  onClose: () => void;
  serverUrl: string;
  token: string;
  user: SessionUser;
  hasPassword: boolean;
  emailVerified: boolean;
  onUnauthorized: () => void;
  onOpenWeb: (path: string) => void;
  onOpenConversation: (id: string) => void;
  atualizacoes?: GestorDeAtualizacoes;
};

/** Placeholder of the settings dialog until the settings land: it opens and closes, and says so. */
export function SettingsDialog({ open, section = "general", onClose }: SettingsDialogProps) {
  if (!open) return null;
  return (
    <div className="vn-modal-backdrop">
      <div
        className="vn-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Definições"
        data-section={section}
        onKeyDown={(event) => {
          if (event.key === "Escape") onClose();
        }}
      >
        <div className="vn-modal-head">
          <span className="vn-modal-title">Definições</span>
          <button type="button" className="vn-modal-close" aria-label="Fechar definições" onClick={onClose}>
            <X size={20} aria-hidden="true" />
          </button>
        </div>
        <div className="vn-modal-body">
          <p>As definições ainda não estão disponíveis nesta versão da aplicação.</p>
        </div>
      </div>
      <ToastViewport />
    </div>
  );
}
