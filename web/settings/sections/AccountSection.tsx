import type { SectionContext } from "../sectionContext";
import { providerLabel } from "../providerLabel";
import { SettingsBlock } from "../rows/SettingsBlock";
import { SettingsRow } from "../rows/SettingsRow";
import { SettingsValueRow } from "../rows/SettingsValueRow";

export function AccountSection({ context }: { context: SectionContext }) {
  const { providers } = context.account;
  let list;
  if (providers === null) {
    list = <p className="vn-def-nota">Não foi possível consultar as contas ligadas.</p>;
  } else if (providers.length === 0) {
    list = <p className="vn-def-nota">Nenhuma forma de entrar além do email.</p>;
  } else {
    list = providers.map((provider, index) => (
      <SettingsValueRow
        key={`${provider.provider}-${index}`}
        label={providerLabel(provider.provider)}
        value={provider.connected ? "Ligada" : "Não ligada"}
      />
    ));
  }
  return (
    <>
      <SettingsRow definicao="account.email" titulo="Email" sub={context.user.email}>
        <span className="vn-preference-value">{context.emailVerified ? "Verificado" : "Por verificar"}</span>
      </SettingsRow>
      <SettingsBlock
        definicao="account.contas-ligadas"
        titulo="Contas ligadas"
        sub="Entra com qualquer uma — é sempre a mesma conta."
      >
        {list}
        <p className="vn-def-nota">
          <button type="button" className="vn-def-link" onClick={() => context.onOpenWeb("/settings#account")}>
            Ligar ou desligar no site
          </button>
        </p>
      </SettingsBlock>
    </>
  );
}
