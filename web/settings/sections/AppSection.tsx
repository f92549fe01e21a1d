import { DropdownSelect, SecaoDeAtualizacoes, appVersion, type GestorDeAtualizacoes } from "../../foundation";
import { codeBrands, codeEfforts, saveCodePreferences, type CodePreferences } from "../../code/codePreferences";
import type { SettingsStatus } from "../settingsData";
import { SettingsBlock } from "../rows/SettingsBlock";
import { SettingsRow } from "../rows/SettingsRow";
import { SettingsValueRow } from "../rows/SettingsValueRow";

const brandOptions = [
  { value: "orvan", label: "Vorn Orvan 1" },
  { value: "tiska", label: "Vorn Tiska 1" },
  { value: "zell", label: "Vorn Zell 2" },
];
const effortOptions = [
  { value: "low", label: "Rápido" },
  { value: "medium", label: "Equilibrado" },
  { value: "high", label: "Profundo" },
  { value: "max", label: "Máximo" },
];

const shortcuts: readonly [string, string][] = [
  ["Abrir definições", "⌘ / Ctrl + ,"],
  ["Fechar painel ou menu", "Esc"],
  ["Mostrar ou esconder a app", "⌘ / Ctrl + Shift + Espaço"],
  ["Nova linha no chat", "Shift + Enter"],
];

export function AppSection({
  code,
  setCode,
  setStatus,
  atualizacoes,
  onOpenWeb,
}: {
  code: CodePreferences;
  setCode: (code: CodePreferences) => void;
  setStatus: (status: SettingsStatus) => void;
  atualizacoes: GestorDeAtualizacoes;
  onOpenWeb: (path: string) => void;
}) {
  const store = (next: CodePreferences) => {
    if (saveCodePreferences(next)) {
      setCode(next);
      setStatus({ error: false, text: "Preferência guardada. Aplicada quando voltares a abrir o Code." });
    } else {
      setStatus({ error: true, text: "Não foi possível guardar neste dispositivo." });
    }
  };
  return (
    <>
      <SettingsBlock definicao="app.vorn-code" titulo="Vorn Code" sub="Como começam os espaços de programação novos.">
        <SettingsRow titulo="Modelo inicial" sub="Continua a poder mudar durante o trabalho.">
          <DropdownSelect
            label="Modelo inicial"
            value={code.brand}
            options={brandOptions}
            onChange={(value) => {
              const brand = codeBrands.find((entry) => entry === value);
              if (brand) store({ ...code, brand });
            }}
          />
        </SettingsRow>
        <SettingsRow titulo="Nível de raciocínio" sub="O valor inicial quando abres o Code.">
          <DropdownSelect
            label="Nível de raciocínio"
            value={code.effort}
            options={effortOptions}
            onChange={(value) => {
              const effort = codeEfforts.find((entry) => entry === value);
              if (effort) store({ ...code, effort });
            }}
          />
        </SettingsRow>
        <p className="vn-def-nota">Os comandos pedem sempre aprovação; as edições de ficheiros pedem ao iniciar.</p>
      </SettingsBlock>
      <SettingsBlock
        definicao="app.atalhos"
        titulo="Atalhos de teclado"
        sub="O atalho global pode estar ocupado por outra aplicação."
      >
        {shortcuts.map(([label, value]) => (
          <SettingsValueRow key={label} label={label} value={value} />
        ))}
      </SettingsBlock>
      <SettingsBlock
        definicao="app.atualizacoes"
        titulo="Atualizações"
        sub={`Tens a ${appVersion}. A app procura versões novas sozinha e avisa-te.`}
      >
        <SecaoDeAtualizacoes gestor={atualizacoes} onAbrirDescargas={() => onOpenWeb("/descarregar")} />
      </SettingsBlock>
      <SettingsRow
        definicao="app.janela"
        titulo="Ao fechar a janela"
        sub="As tarefas continuam em segundo plano. Para sair de vez, usa «Sair» no menu da aplicação."
      >
        <span className="vn-preference-value">Continua aberta</span>
      </SettingsRow>
    </>
  );
}
