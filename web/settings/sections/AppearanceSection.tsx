import { ThemeControl } from "../../foundation";
import { SettingsRow } from "../rows/SettingsRow";
import { DisplayPreferenceRows } from "./DisplayPreferenceRows";

export function AppearanceSection() {
  return (
    <>
      <SettingsRow definicao="appearance.tema" titulo="Tema" sub="«Sistema» segue o modo claro/escuro do computador.">
        <ThemeControl />
      </SettingsRow>
      <DisplayPreferenceRows />
    </>
  );
}
