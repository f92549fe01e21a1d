import type { RefObject } from "react";
import { matchSlashCommands, type SlashCommand } from "./slashCommands";

/** The slash commands that match the text, and choosing one: its template replaces the text, the field keeps focus. */
export function useSlashCommands(
  text: string,
  setText: (text: string) => void,
  inputElement: RefObject<HTMLTextAreaElement | null>,
) {
  const matches = matchSlashCommands(text);
  const applySlash = (command: SlashCommand) => {
    setText(command.template);
    inputElement.current?.focus();
  };
  return { matches, applySlash };
}
