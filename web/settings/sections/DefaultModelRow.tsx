import { useState } from "react";
import { guardarModeloPadrao, lerModeloPadrao } from "../../chat";
import { DropdownSelect } from "../../foundation";
import type { SettingsModel } from "../settingsData";
import { SettingsRow } from "../rows/SettingsRow";

const imageModel = "vorn/mirelle-1";

export function DefaultModelRow({ conta, modelos }: { conta: string; modelos: readonly SettingsModel[] }) {
  const [choice, setChoice] = useState(() => ({ conta, value: lerModeloPadrao(conta) ?? "" }));
  // Another user's stored default is never shown: re-read when the e-mail changes.
  const current = choice.conta === conta ? choice : { conta, value: lerModeloPadrao(conta) ?? "" };
  if (current !== choice) setChoice(current);

  const options = [
    { value: "", label: "O último que usei" },
    { value: "auto", label: "Automático" },
    ...modelos.filter((model) => model.spec !== imageModel).map((model) => ({ value: model.spec, label: model.label })),
  ];
  return (
    <SettingsRow
      definicao="personalization.modelo"
      titulo="Modelo por omissão"
      sub="O modelo com que começam as conversas novas neste dispositivo."
    >
      <DropdownSelect
        label="Modelo por omissão"
        value={current.value}
        options={options}
        onChange={(value) => {
          setChoice({ conta, value });
          guardarModeloPadrao(conta, value === "" ? null : value);
        }}
      />
    </SettingsRow>
  );
}
