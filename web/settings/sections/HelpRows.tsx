import { supportEmail } from "../supportEmail";
import { SettingsLinkRow } from "../rows/SettingsLinkRow";
import { SettingsRow } from "../rows/SettingsRow";

export function HelpRows({ abrir, versao }: { abrir: (url: string) => void; versao: string }) {
  return (
    <div className="vn-preference-rows">
      <SettingsLinkRow
        definicao="about.ajuda"
        titulo="Centro de ajuda"
        sub="Guias, perguntas frequentes e o estado do serviço."
        onClick={() => abrir("/help")}
      />
      <SettingsLinkRow
        definicao="about.sugestao"
        titulo="Enviar uma sugestão"
        sub="Uma ideia, um problema, uma frase que podia ser melhor — lemos tudo."
        onClick={() => abrir(`mailto:${supportEmail}?subject=Sugest%C3%A3o%20VadiVari`)}
      />
      <SettingsRow
        definicao="about.legal"
        titulo="Termos e privacidade"
        sub="O que acordamos contigo e o que fazemos com os teus dados."
      >
        <span className="vn-def-links">
          <button type="button" className="vn-def-link" onClick={() => abrir("/termos")}>
            Termos
          </button>
          <button type="button" className="vn-def-link" onClick={() => abrir("/privacidade")}>
            Privacidade
          </button>
        </span>
      </SettingsRow>
      <SettingsRow definicao="about.versao" titulo="Versão" sub="Diz-nos isto quando pedires ajuda.">
        <code className="vn-def-versao">{versao}</code>
      </SettingsRow>
    </div>
  );
}
