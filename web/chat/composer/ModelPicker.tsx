import type { ReactNode } from "react";
import { DropdownSelect, type DropdownOption } from "../../foundation";
import { autoModelId, imageModelId, type Model } from "../records";

export type ModelPickerProps = {
  models: readonly Model[];
  value: string;
  onChange: (modelId: string) => void;
  dropUp?: boolean;
  autoOption?: boolean;
  /** With it the menu keeps open on a choice and shows this below the models (the reasoning control). */
  footer?: ReactNode;
  /** Shown after the model's name in the trigger (the reasoning level). */
  summary?: string;
};

const autoOptionEntry: DropdownOption = {
  value: autoModelId,
  label: "Auto",
  description: "Escolhe o modelo mais adequado ao teu pedido.",
};

/** The model choice; the image model is never offered here (image mode picks it). */
export function ModelPicker({
  models,
  value,
  onChange,
  dropUp = false,
  autoOption = false,
  footer,
  summary,
}: ModelPickerProps) {
  const options: DropdownOption[] = [
    ...(autoOption ? [autoOptionEntry] : []),
    ...models
      .filter((model) => model.spec !== imageModelId)
      .map((model) => ({ value: model.spec, label: model.label, description: model.description })),
  ];
  const name = value === autoModelId ? "Auto" : (models.find((model) => model.spec === value)?.label ?? "Modelo");
  const triggerContent =
    summary !== undefined ? (
      <>
        {name}
        <span className="vn-model-effort-summary">{` · ${summary}`}</span>
      </>
    ) : undefined;
  return (
    <DropdownSelect
      label="Modelo"
      value={value}
      options={options}
      onChange={onChange}
      preferAbove={dropUp}
      menuClassName={footer !== undefined ? "vn-model-effort-menu" : undefined}
      triggerContent={triggerContent}
      footer={footer}
      summary={summary}
    />
  );
}
