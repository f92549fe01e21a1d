import { ArrowUp, Folder, ShieldCheck, Square } from "lucide-react";
import type { KeyboardEvent, RefObject } from "react";
import { DropdownSelect, useBoxSizer } from "../../foundation";
import { brandLabels, brandOrder, effortLabels, effortOrder, isCodeBrand, isCodeEffort } from "../codeLabels";
import type { CodeBrand, CodeEffort } from "../codePreferences";
import { subAgentChoices } from "./codeScreenTexts";
import type { SubAgentChoice } from "./useCodeSettings";

const brandOptions = brandOrder.map((value) => ({ value, label: brandLabels[value] }));
const effortOptions = effortOrder.map((value) => ({ value, label: effortLabels[value] }));

export type CodeComposerProps = {
  inputRef: RefObject<HTMLTextAreaElement | null>;
  draft: string;
  onDraft: (text: string) => void;
  folderName: string | null;
  running: boolean;
  pending: boolean;
  autoEdits: boolean;
  onAutoEdits: (on: boolean) => void;
  subAgents: SubAgentChoice;
  onSubAgents: (choice: SubAgentChoice) => void;
  brand: CodeBrand;
  onBrand: (brand: CodeBrand) => void;
  effort: CodeEffort;
  onEffort: (effort: CodeEffort) => void;
  onSend: () => void;
  onStop: () => void;
  onChooseFolder: () => void;
};

export function CodeComposer(props: CodeComposerProps) {
  const { inputRef, draft } = props;
  const hasFolder = props.folderName !== null;

  useBoxSizer(inputRef, draft);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    props.onSend();
  };

  return (
    <>
      <div className="vn-code-composer">
        <textarea
          ref={inputRef}
          className="vn-code-input"
          data-focus-home=""
          rows={1}
          aria-label="Tarefa para o Vorn Code"
          placeholder={hasFolder ? "Descreve o que queres construir ou melhorar…" : "Começa por escolher uma pasta…"}
          value={draft}
          onChange={(event) => props.onDraft(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div className="vn-code-modebar">
          <button
            type="button"
            className={props.autoEdits ? "vn-code-mode is-on" : "vn-code-mode"}
            aria-pressed={props.autoEdits}
            title="Quando ativo, as edições de ficheiros são aceites automaticamente. Os comandos pedem sempre aprovação."
            onClick={() => props.onAutoEdits(!props.autoEdits)}
          >
            <ShieldCheck size={14} aria-hidden="true" />
            {props.autoEdits ? "Aceitar edições" : "Pedir aprovação"}
          </button>
          <DropdownSelect
            label="Agentes por pedido"
            value={props.subAgents}
            options={subAgentChoices}
            disabled={props.running}
            preferAbove
            onChange={(value) => {
              const choice = subAgentChoices.find((entry) => entry.value === value);
              if (choice) props.onSubAgents(choice.value);
            }}
          />
          <span className="vn-code-modebar-spacer" />
          <DropdownSelect
            label="Modelo"
            value={props.brand}
            options={brandOptions}
            preferAbove
            onChange={(value) => {
              if (isCodeBrand(value)) props.onBrand(value);
            }}
          />
          <DropdownSelect
            label="Nível de raciocínio"
            value={props.effort}
            options={effortOptions}
            preferAbove
            onChange={(value) => {
              if (isCodeEffort(value)) props.onEffort(value);
            }}
          />
          {props.running ? (
            <button
              type="button"
              className="vn-code-send vn-code-send-stop"
              aria-label="Parar tarefa"
              onClick={props.onStop}
            >
              <Square size={15} fill="currentColor" aria-hidden="true" />
            </button>
          ) : (
            <button
              type="button"
              className="vn-code-send"
              aria-label="Enviar tarefa"
              disabled={draft.trim() === "" || !hasFolder || props.pending}
              onClick={props.onSend}
            >
              <ArrowUp size={18} aria-hidden="true" />
            </button>
          )}
        </div>
      </div>
      <div className="vn-code-composer-meta">
        <button type="button" disabled={props.running || props.pending} onClick={props.onChooseFolder}>
          <Folder size={13} aria-hidden="true" />
          {props.folderName ?? "Escolher pasta"}
        </button>
        <span>
          {props.running ? "Modelo e raciocínio aplicam-se à próxima tarefa" : "Local · Shift + Enter para nova linha"}
        </span>
      </div>
    </>
  );
}
