import { AppFrame, type Shell } from "../foundation";

/** The page shown while a conversation of a "/chat/" route loads, or after its load failed. */
export function ConversationPage({ shell, failed, onRetry }: { shell: Shell; failed: boolean; onRetry: () => void }) {
  if (!failed) {
    return (
      <AppFrame shell={shell} title="A abrir conversa…">
        <p className="vn-settings-muted" role="status">
          A carregar as mensagens.
        </p>
      </AppFrame>
    );
  }
  return (
    <AppFrame shell={shell} title="Não foi possível abrir a conversa">
      <p className="vn-settings-muted" role="alert">
        Verifica a ligação e tenta novamente.
      </p>
      <button type="button" className="vn-settings-secondary" onClick={onRetry}>
        Tentar novamente
      </button>
    </AppFrame>
  );
}
