// The chat's surface. Other subsystems import from here only.

export {
  autoModelId,
  imageModelId,
  partsText,
  citationParts,
  newMessageId,
  conversationTitle,
  attachmentPart,
  newUserMessage,
  assistantMessage,
  sendErrorText,
} from "./records";
export type {
  Message,
  MessagePart,
  MessageRole,
  MessageStatus,
  TextPart,
  ImagePart,
  ImageSource,
  FilePart,
  CitationPart,
  Attachment,
  Conversation,
  ConversationGroup,
  Model,
  ChatRequest,
  ChatEvent,
  ReasoningLevel,
  ModelAlternative,
  Usage,
  AssistantMessageInput,
} from "./records";
export { parseChatEvent, toolLabel } from "./chatEvents";
export { extractDocumentOffer, extractSuggestions } from "./replyMarkers";
export type { DocumentFormat, DocumentOffer } from "./replyMarkers";
export { reasoningLevels, reasoningModesFor, allowedReasoningModes, isReasoningLevel } from "./reasoningModes";

export { useChatStore } from "./store/useChatStore";
export type { ChatStore, ChatStoreActions } from "./store/useChatStore";
export type { ChatStoreState, StartupNotice, HandBack } from "./store/initialState";
export { selectBusy, selectLastMessage, selectHasMessage } from "./store/selectors";
export { useChatStream } from "./useChatStream";
export type { ChatStream } from "./useChatStream";
export type { SendOptions } from "./chatStreamController";

export { lerModeloPadrao, guardarModeloPadrao, modelMemoryKey } from "./modelMemory";
export type { MemoriaDeModelos, ModelChoice } from "./modelMemory";
export { useModeloDaConversa } from "./useModeloDaConversa";
export { useModelWarmup } from "./useModelWarmup";
export type { ModelWarmupOptions } from "./useModelWarmup";
export { createWarmupThrottle, isWarmupModel } from "./modelWarmup";

export { MarkdownView, missingAnswerText } from "./markdown/MarkdownView";
export type { MarkdownViewProps } from "./markdown/MarkdownView";
export { MathView } from "./markdown/MathView";
export { CodeBlock } from "./markdown/CodeBlock";
export { HighlightedCode } from "./markdown/HighlightedCode";
export { renderInline } from "./markdown/renderInline";
export { checkUrl, safeSourceUrl } from "./markdown/urlCheck";
export { artifactFromText, documentTitle } from "./markdown/artifacts";
export type { CanvasDocument } from "./markdown/artifacts";

export { ChatScreen } from "./ChatScreen";
export type { ChatScreenProps } from "./ChatScreen";
export { ConnectedComposer, Composer, ModelPicker, ReasoningPicker } from "./composer";
export type { ComposerProps, ComposerFill } from "./composer";
export { MessageList, MessageView, WaitingIndicator } from "./messages";
export type { MessageListProps, FeedbackRecord, FeedbackHandler } from "./messages";
