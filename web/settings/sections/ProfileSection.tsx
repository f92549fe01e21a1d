import { profileInitials } from "../settingsData";
import type { SectionContext } from "../sectionContext";
import { SettingsButton } from "../rows/SettingsButton";
import { SettingsRow } from "../rows/SettingsRow";
import { SettingsTextField } from "../rows/SettingsTextField";

export function ProfileSection({ context }: { context: SectionContext }) {
  const { account, user } = context;
  const initials = profileInitials(user.name, user.email);
  return (
    <>
      <div className="vn-preference-row" data-definicao="general.cabecalho">
        <span>
          <strong>{user.name !== null && user.name.trim() !== "" ? user.name : "Sem nome definido"}</strong>
          <small>{user.email}</small>
        </span>
        <span className="vn-profile-avatar" aria-hidden="true">
          {initials}
        </span>
      </div>
      {account.settings ? (
        <SettingsTextField
          definicao="general.sobre-ti"
          titulo="Sobre ti"
          sub="O que fazes e o que gostarias que a Vorn soubesse para te ajudar melhor."
          rows={3}
          maxLength={2000}
          limitText="2 000"
          placeholder="Profissão, interesses e contexto que te seja útil…"
          value={account.drafts.aboutUser}
          onChange={(aboutUser) => account.setDrafts({ ...account.drafts, aboutUser })}
        />
      ) : null}
      <SettingsRow
        definicao="general.atividade"
        titulo="Atividade"
        sub="O teu ritmo, os modelos que mais usas e o que já fizeste."
      >
        <SettingsButton onClick={() => context.onOpenWeb("/profile")}>Ver atividade</SettingsButton>
      </SettingsRow>
    </>
  );
}
