import { ArrowUpRight, ChevronDown, KeyRound, LockKeyhole } from "lucide-react";
import { BrandWordmark, serverConfig } from "../foundation";
import { ProviderMark } from "./ProviderMark";
import { useLoginFlow } from "./useLoginFlow";
import { useLoginProviders } from "./useLoginProviders";

export type LoginScreenProps = {
  /** Takes the new session token once a sign-in completes; rejects with the error the screen shows. */
  onAuthed: (token: string) => Promise<void>;
};

function hostNameOf(serverUrl: string): string {
  try {
    return new URL(serverUrl).hostname;
  } catch {
    return serverUrl;
  }
}

/** The sign-in screen: the user signs in in the system browser, and the callback link brings the token back here. */
export function LoginScreen({ onAuthed }: LoginScreenProps) {
  const serverUrl = serverConfig.serverUrl;
  const flow = useLoginFlow(serverUrl, onAuthed);
  const { providers, unavailable, retry } = useLoginProviders(serverUrl);
  const canConnect = !flow.confirming && flow.pastedLink.trim() !== "";

  return (
    <div className="vn-login">
      <div className="vn-login-card">
        <div className="vn-login-brand">
          <BrandWordmark width={216} />
        </div>
        <h1 className="vn-login-title">{flow.waiting ? "Continua no browser" : "Bem-vindo de volta"}</h1>
        <p className="vn-login-sub">
          {flow.waiting
            ? "Conclui a entrada com a tua conta. Voltamos a ligar-te aqui automaticamente."
            : "As tuas ideias, conversas e projetos. Num só lugar."}
        </p>

        {flow.waiting ? (
          <>
            <p className="vn-login-status" role="status" aria-live="polite">
              {flow.confirming ? "A confirmar a tua conta…" : "À espera da autorização…"}
            </p>
            <button
              type="button"
              className="vn-login-primary"
              disabled={flow.confirming || flow.opening}
              onClick={flow.reopen}
            >
              {"Abrir novamente "}
              <ArrowUpRight size={18} aria-hidden />
            </button>
            <button type="button" className="vn-login-text" onClick={flow.cancel}>
              Cancelar e escolher outro método
            </button>
            <details className="vn-login-fallback">
              <summary>
                <span>A app não abriu? </span>
                <ChevronDown size={16} aria-hidden />
              </summary>
              <div className="vn-login-manual">
                <label htmlFor="desktop-auth-code">Ligação copiada no browser</label>
                <input
                  id="desktop-auth-code"
                  className="vn-login-input"
                  type="password"
                  placeholder="Cola a ligação de autorização"
                  spellCheck={false}
                  autoComplete="off"
                  value={flow.pastedLink}
                  onChange={(event) => flow.setPastedLink(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key !== "Enter") return;
                    event.preventDefault();
                    if (canConnect) flow.submitLink(flow.pastedLink);
                  }}
                />
                <button
                  type="button"
                  className="vn-login-connect"
                  disabled={!canConnect}
                  onClick={() => flow.submitLink(flow.pastedLink)}
                >
                  Concluir entrada
                </button>
              </div>
            </details>
          </>
        ) : (
          <>
            <div className="vn-login-providers">
              {providers.map((provider) => (
                <button
                  key={provider.id}
                  type="button"
                  className="vn-login-provider"
                  disabled={flow.opening}
                  onClick={() => flow.start(provider.id)}
                >
                  <ProviderMark id={provider.id} className="vn-provider-icon" />
                  <span>{`Continuar com ${provider.label}`}</span>
                  <span />
                </button>
              ))}
              <button
                type="button"
                className="vn-login-provider"
                disabled={flow.opening}
                onClick={() => flow.start("passkey")}
              >
                <KeyRound size={19} aria-hidden />
                <span>Entrar com passkey</span>
                <span />
              </button>
            </div>
            {unavailable && (
              <button type="button" className="vn-login-text" onClick={retry}>
                Métodos indisponíveis. Tentar carregar novamente
              </button>
            )}
            <div className="vn-login-divider">ou</div>
            <button type="button" className="vn-login-primary" disabled={flow.opening} onClick={() => flow.start()}>
              {"Continuar com email "}
              <ArrowUpRight size={18} aria-hidden />
            </button>
            <button
              type="button"
              className="vn-login-text"
              disabled={flow.opening}
              onClick={() => flow.start("register")}
            >
              Ainda não tens conta? Criar conta
            </button>
          </>
        )}

        {flow.error !== null && (
          <p className="vn-login-error" role="alert">
            {flow.error}
          </p>
        )}
        <p className="vn-login-server">
          <LockKeyhole size={13} aria-hidden />
          {` ${hostNameOf(serverUrl)}`}
        </p>
      </div>
    </div>
  );
}
