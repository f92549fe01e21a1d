// The choices the next task runs with: brand and effort (from the stored preferences), sub-agents and automatic edits.
import { useState, type RefObject } from "react";
import { readCodePreferences, type CodeBrand, type CodeEffort } from "../codePreferences";
import { useRefState } from "./useRefState";

export type SubAgentChoice = "0" | "1" | "2" | "4";

/** The choices as the other hooks may read and change them: the task reads them when it starts. */
export interface SettingsLink {
  readonly brandRef: RefObject<CodeBrand>;
  readonly effortRef: RefObject<CodeEffort>;
  readonly subAgentsRef: RefObject<SubAgentChoice>;
  readonly autoEditsRef: RefObject<boolean>;
  readonly setBrand: (brand: CodeBrand) => void;
  readonly setEffort: (effort: CodeEffort) => void;
}

/** The choices as the screen shows them, and their link for the other hooks. */
export interface CodeSettings extends SettingsLink {
  readonly brand: CodeBrand;
  readonly effort: CodeEffort;
  readonly subAgents: SubAgentChoice;
  readonly setSubAgents: (choice: SubAgentChoice) => void;
  readonly autoEdits: boolean;
  readonly setAutoEdits: (on: boolean) => void;
}

export function useCodeSettings(): CodeSettings {
  const [preferences] = useState(readCodePreferences);
  const [brand, brandRef, setBrand] = useRefState<CodeBrand>(preferences.brand);
  const [effort, effortRef, setEffort] = useRefState<CodeEffort>(preferences.effort);
  const [subAgents, subAgentsRef, setSubAgents] = useRefState<SubAgentChoice>("2");
  const [autoEdits, autoEditsRef, setAutoEdits] = useRefState(false);
  return {
    brand,
    brandRef,
    setBrand,
    effort,
    effortRef,
    setEffort,
    subAgents,
    subAgentsRef,
    setSubAgents,
    autoEdits,
    autoEditsRef,
    setAutoEdits,
  };
}
