import {
  DropdownSelect,
  saveDisplayPreferences,
  useDisplayPreferences,
  type DisplayPreferences,
} from "../../foundation";
import { SettingsRow } from "../rows/SettingsRow";
import { SettingsSwitchRow } from "../rows/SettingsSwitchRow";

const fontOptions = [
  { value: "system", label: "Sistema" },
  { value: "serif", label: "Serif" },
  { value: "mono", label: "Monoespaçada" },
] as const;
const sizeOptions = [
  { value: "small", label: "Pequeno" },
  { value: "normal", label: "Normal" },
  { value: "large", label: "Grande" },
] as const;
const sendOptions = [
  { value: "enter", label: "Enter" },
  { value: "modifier", label: "⌘ / Ctrl + Enter" },
] as const;

function pick<T extends string>(options: readonly { value: T }[], value: string): T | null {
  return options.find((option) => option.value === value)?.value ?? null;
}

/** This device's display preferences, one field saved per change. */
export function DisplayPreferenceRows() {
  const preferences = useDisplayPreferences();
  const save = (changes: Partial<DisplayPreferences>) => saveDisplayPreferences(changes);
  return (
    <>
      <div className="vn-preference-rows">
        <SettingsRow definicao="appearance.letra" titulo="Tipo de letra" sub="Aplicado às mensagens neste dispositivo.">
          <DropdownSelect
            label="Tipo de letra"
            value={preferences.font}
            options={fontOptions}
            onChange={(value) => {
              const font = pick(fontOptions, value);
              if (font) save({ font });
            }}
          />
        </SettingsRow>
        <SettingsRow
          definicao="appearance.tamanho"
          titulo="Tamanho do texto"
          sub="Uma leitura confortável, à tua medida."
        >
          <DropdownSelect
            label="Tamanho do texto"
            value={preferences.textSize}
            options={sizeOptions}
            onChange={(value) => {
              const textSize = pick(sizeOptions, value);
              if (textSize) save({ textSize });
            }}
          />
        </SettingsRow>
        <SettingsRow
          definicao="appearance.enviar"
          titulo="Enviar mensagens"
          sub="Shift + Enter insere sempre uma nova linha."
        >
          <DropdownSelect
            label="Enviar mensagens"
            value={preferences.sendShortcut}
            options={sendOptions}
            onChange={(value) => {
              const sendShortcut = pick(sendOptions, value);
              if (sendShortcut) save({ sendShortcut });
            }}
          />
        </SettingsRow>
        <SettingsSwitchRow
          definicao="appearance.movimento"
          titulo="Reduzir movimento"
          sub="Desativa as animações da interface."
          checked={preferences.reduceMotion}
          onChange={(reduceMotion) => save({ reduceMotion })}
        />
      </div>
      <p className="vn-preferences-note">Estas preferências ficam guardadas neste dispositivo.</p>
    </>
  );
}
