import { DropdownSelect } from "../../foundation";
import type { ResponseStyle } from "../settingsData";
import type { SectionContext } from "../sectionContext";
import { SettingsRow } from "../rows/SettingsRow";
import { SettingsSwitchRow } from "../rows/SettingsSwitchRow";
import { SettingsTextField } from "../rows/SettingsTextField";
import { DefaultModelRow } from "./DefaultModelRow";
import { MemoriesBlock } from "./MemoriesBlock";

const styleOptions: readonly { value: ResponseStyle; label: string }[] = [
  { value: "concise", label: "Conciso" },
  { value: "normal", label: "Normal" },
  { value: "detailed", label: "Detalhado" },
];

function isStyle(value: string): value is ResponseStyle {
  return styleOptions.some((option) => option.value === value);
}

export function PersonalizationSection({ context }: { context: SectionContext }) {
  const { account } = context;
  const { settings, saving } = account;
  return (
    <>
      {settings ? (
        <SettingsTextField
          definicao="personalization.instrucoes"
          titulo="Instruções personalizadas "
          sub="A Vorn segue-as em todas as conversas."
          rows={4}
          maxLength={4000}
          limitText="4 000"
          placeholder="Por exemplo: responde em português e dá exemplos práticos."
          value={account.drafts.customInstructions}
          onChange={(customInstructions) => account.setDrafts({ ...account.drafts, customInstructions })}
        />
      ) : null}
      <SettingsRow
        definicao="personalization.estilo"
        titulo="Estilo de resposta"
        sub="Aplica-se a todas as conversas. Podes sempre pedir o contrário a meio."
      >
        <DropdownSelect
          label="Estilo de resposta"
          value={settings?.responseStyle ?? "normal"}
          options={styleOptions}
          disabled={!settings || saving}
          onChange={(value) => {
            if (isStyle(value)) void account.saveSettings({ responseStyle: value });
          }}
        />
      </SettingsRow>
      <DefaultModelRow conta={context.user.email} modelos={account.models} />
      <SettingsSwitchRow
        definicao="personalization.memoria"
        titulo="Memória"
        sub="A Vorn aprende factos sobre ti — nome, projetos, preferências — e usa-os para responder melhor. Vês e apagas cada um em baixo."
        checked={settings?.memoryEnabled === true}
        disabled={!settings || saving}
        onChange={(memoryEnabled) => void account.saveSettings({ memoryEnabled })}
      />
      <MemoriesBlock pedir={account.authed} />
    </>
  );
}
