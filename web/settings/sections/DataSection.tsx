import type { SectionContext } from "../sectionContext";
import { SettingsButton } from "../rows/SettingsButton";
import { SettingsRow } from "../rows/SettingsRow";
import { ArchivedConversationsBlock } from "./ArchivedConversationsBlock";
import { DeleteAllConversationsRow } from "./DeleteAllConversationsRow";

export function DataSection({ context }: { context: SectionContext }) {
  const pedir = context.account.authed;
  return (
    <>
      <SettingsRow
        definicao="data.exportar"
        titulo="Exportar os teus dados"
        sub="Todas as conversas, grupos e memórias num ficheiro JSON. É tudo o que temos sobre ti."
      >
        <SettingsButton onClick={() => context.onOpenWeb("/settings#data")}>Exportar</SettingsButton>
      </SettingsRow>
      <ArchivedConversationsBlock
        pedir={pedir}
        abrir={context.openConversation}
        onRestored={context.onConversationsChanged}
      />
      <DeleteAllConversationsRow pedir={pedir} onDeleted={context.onConversationsChanged} />
    </>
  );
}
