// The choices the next task runs with: brand and effort (from the stored preferences), sub-agents and automatic edits.
import { useState } from "react";
import { readCodePreferences, type CodeBrand, type CodeEffort } from "../codePreferences";
import { useRefState } from "./useRefState";

export type SubAgentChoice = "0" | "1" | "2" | "4";

export function useCodeSettings() {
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

export type CodeSettings = ReturnType<typeof useCodeSettings>;
