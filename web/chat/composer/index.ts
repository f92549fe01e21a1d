// The chat's composer: the message input, its pickers and its small helpers.

export { Composer } from "./Composer";
export type { ComposerProps, ComposerFill } from "./Composer";
export { ConnectedComposer } from "./ConnectedComposer";
export type { ConnectedComposerProps } from "./ConnectedComposer";
export { ModelPicker } from "./ModelPicker";
export type { ModelPickerProps } from "./ModelPicker";
export { ReasoningPicker } from "./ReasoningPicker";
export type { ReasoningPickerProps } from "./ReasoningPicker";
export { AttachmentChip } from "./AttachmentChip";
export type { AttachmentChipProps } from "./AttachmentChip";
export { ComposerDisclaimer } from "./ComposerDisclaimer";
export { useVoiceCapture } from "./useVoiceCapture";
export type { VoiceCapture, VoiceClient, VoiceState } from "./useVoiceCapture";
export { sendShortcutMatches } from "./sendShortcut";
export type { SendShortcut } from "./sendShortcut";
export { normalizeForSearch } from "./normalizeForSearch";
export { setNativeInputValue } from "./setNativeInputValue";
export { slashCommands, matchSlashCommands } from "./slashCommands";
export type { SlashCommand } from "./slashCommands";
export { reasoningLabels, reasoningDescriptions } from "./reasoningTexts";
export { draftKeyOf } from "./drafts";
