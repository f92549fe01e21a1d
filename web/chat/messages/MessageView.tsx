import { AlertTriangle, RefreshCw } from "lucide-react";
import { memo, useMemo, useState, type ReactNode } from "react";
import { documentTitle } from "../markdown/artifacts";
import { MarkdownView } from "../markdown/MarkdownView";
import { citationParts, type CitationPart, type Message } from "../records";
import { hasAttachmentParts } from "./attachmentItems";
import { BranchSwitcher } from "./BranchSwitcher";
import { CopyButton } from "./CopyButton";
import { DocumentCard } from "./DocumentCard";
import { EditBox } from "./EditBox";
import type { ExportDocHandler } from "./documentFormats";
import { ExportDocMenu } from "./ExportDocMenu";
import type { FeedbackHandler } from "./feedback";
import { FeedbackButtons } from "./FeedbackButtons";
import { ImageGenerationPlaceholder } from "./ImageGenerationPlaceholder";
import { MessageAttachments } from "./MessageAttachments";
import { canvasOffered, formatGenerationTime, hasImagePart, isImageOnly, messageClock, shownText } from "./messageText";
import { ReaderView } from "./ReaderView";
import { SourcesPill } from "./SourcesPill";
import { WaitingIndicator } from "./WaitingIndicator";
import { WorkTaskFallback } from "./WorkTaskFallback";

export type MessageViewProps = {
  message: Message;
  /** The streamed reply's text so far, for the message being written. */
  streamingText?: string;
  streamingCitations?: readonly CitationPart[];
  streaming?: boolean;
  onEdit?: (message: Message, text: string) => void;
  onRegenerate?: (messageId: string) => void;
  onSwitchBranch?: (messageId: string) => unknown;
  modelLabels?: Readonly<Record<string, string>>;
  onExportDoc?: ExportDocHandler;
  thinkingLabel?: string | null;
  /** Shown in place of the waiting indicator while nothing is written yet. */
  thinkingSlot?: ReactNode;
  onVerify?: () => void;
  onOpenCanvas?: (text: string, title: string) => void;
  onFeedback?: FeedbackHandler;
  /** Given the message's element, to tell when it nears the view. */
  watchNear?: (element: HTMLDivElement | null) => () => void;
};

const imageGenerationLabel = /mirelle|criar a tua imagem/i;

function workTaskId(message: Message): string | null {
  for (const part of message.content) if (part.type === "text" && part.workTaskId) return part.workTaskId;
  return null;
}

function UserMessage({
  message,
  text,
  onEdit,
  onSwitchBranch,
}: {
  message: Message;
  text: string;
  onEdit: MessageViewProps["onEdit"];
  onSwitchBranch: MessageViewProps["onSwitchBranch"];
}) {
  const [editing, setEditing] = useState(false);

  const done = (draft: string | null) => {
    setEditing(false);
    const next = draft?.trim() ?? "";
    if (next !== "" && next !== text) onEdit?.(message, next);
  };

  return (
    <div className="vn-msg vn-msg-user group" id={message.id ? `msg-${message.id}` : undefined}>
      {hasAttachmentParts(message.content) ? <MessageAttachments parts={message.content} /> : null}
      {editing ? (
        <EditBox text={text} onDone={done} />
      ) : text !== "" ? (
        <div className="vn-bubble-user">{text}</div>
      ) : null}
      {!editing && (onSwitchBranch || onEdit) ? (
        <div className="vn-msg-actions">
          {onSwitchBranch ? <BranchSwitcher message={message} onSwitch={onSwitchBranch} /> : null}
          {onEdit ? (
            <button
              type="button"
              className="vn-action-btn vn-i vn-i-edit opacity-0 transition-opacity group-hover:opacity-100 group-focus-within:opacity-100 focus-visible:opacity-100"
              aria-label="Editar"
              title="Editar"
              onClick={() => setEditing(true)}
            />
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

/** One message of the thread, or the reply being written. */
export const MessageView = memo(function MessageView({ watchNear, ...props }: MessageViewProps) {
  const { message, streaming = false, streamingText, streamingCitations } = props;
  const source = streamingText ?? message.text;
  const { text, doc } = useMemo(() => shownText(source), [source]);
  const elementId = message.id ? `msg-${message.id}` : undefined;

  if (message.role === "user") {
    return <UserMessage message={message} text={text} onEdit={props.onEdit} onSwitchBranch={props.onSwitchBranch} />;
  }

  const taskId = workTaskId(message);
  if (taskId !== null) {
    return (
      <div className="vn-msg vn-msg-assistant group" id={elementId} ref={watchNear}>
        <div className="vn-msg-body">
          <WorkTaskFallback id={taskId} fallback={text} />
        </div>
      </div>
    );
  }

  return (
    <AssistantMessage
      {...props}
      text={text}
      doc={doc}
      streaming={streaming}
      citations={streamingCitations ?? citationParts(message.content)}
      elementId={elementId}
      watchNear={watchNear}
    />
  );
});

type AssistantProps = MessageViewProps & {
  text: string;
  doc: ReturnType<typeof shownText>["doc"];
  streaming: boolean;
  citations: readonly CitationPart[];
  elementId: string | undefined;
};

function AssistantMessage({
  message,
  text,
  doc,
  streaming,
  citations,
  elementId,
  onRegenerate,
  onSwitchBranch,
  modelLabels,
  onExportDoc,
  thinkingLabel,
  thinkingSlot,
  onVerify,
  onOpenCanvas,
  onFeedback,
  watchNear,
}: AssistantProps) {
  const withImage = hasImagePart(message.content);
  const imageOnly = isImageOnly(message.content, text);
  const nothingYet = streaming && text === "";

  let body: ReactNode = null;
  if (nothingYet) {
    if (thinkingSlot) body = thinkingSlot;
    else if (thinkingLabel && imageGenerationLabel.test(thinkingLabel))
      body = <ImageGenerationPlaceholder label={thinkingLabel} createdAt={message.createdAt} />;
    else body = <WaitingIndicator label={thinkingLabel} />;
  } else if (!imageOnly) {
    body = (
      <div className="vn-bubble-assistant">
        <MarkdownView text={text} streaming={streaming} />
        {streaming ? <span className="vn-cursor" aria-hidden="true" /> : null}
      </div>
    );
  }

  const clock = messageClock(message.createdAt);
  const showActions = !streaming && (text.trim() !== "" || withImage);
  const canvas = onOpenCanvas && canvasOffered(text, doc);

  // While it is written the reply is a region of its own, busy and not announced, so no word of it is read out
  // as it arrives.
  const region = streaming ? { "aria-busy": true, "aria-live": "off" as const } : {};
  return (
    <div
      className={streaming ? "vn-msg vn-msg-assistant vn-streaming group" : "vn-msg vn-msg-assistant group"}
      id={elementId}
      ref={watchNear}
      {...region}
    >
      <div className="vn-msg-body">
        {hasAttachmentParts(message.content) ? <MessageAttachments parts={message.content} /> : null}
        {body}
        {message.status === "stopped" ? <span className="vn-stopped-badge">parado</span> : null}
        {message.status === "error" ? (
          <div className="vn-msg-error" role="alert">
            <AlertTriangle size={15} aria-hidden="true" />
            <span className="vn-msg-error-text">{message.error || "A geração falhou."}</span>
            {onRegenerate ? (
              <button type="button" className="vn-msg-error-retry" onClick={() => onRegenerate(message.id)}>
                <RefreshCw size={13} aria-hidden="true" />
                Tentar de novo
              </button>
            ) : null}
          </div>
        ) : null}
        {citations.length > 0 ? <SourcesPill citations={citations} /> : null}
        {doc && !streaming ? (
          <DocumentCard doc={doc} onOpen={onExportDoc ? () => onExportDoc(doc.format, doc.title, text) : undefined} />
        ) : null}
        {showActions ? (
          <div className="vn-msg-actions">
            {onSwitchBranch ? <BranchSwitcher message={message} onSwitch={onSwitchBranch} /> : null}
            {message.model ? (
              <span className="vn-msg-model" title="Modelo que respondeu">
                {modelLabels?.[message.model] ?? "Vorn"}
              </span>
            ) : null}
            {!imageOnly ? <CopyButton text={text} /> : null}
            {typeof message.generationMs === "number" ? (
              <span className="vn-msg-gen" title="Tempo de geração, incluindo preparação e raciocínio">
                {formatGenerationTime(message.generationMs)}
              </span>
            ) : null}
            {canvas ? (
              <button
                type="button"
                className="vn-action-btn vn-i vn-i-canvas"
                aria-label="Abrir no Canvas"
                title="Abrir no Canvas — editar lado-a-lado"
                onClick={() => onOpenCanvas(text, doc?.title ?? documentTitle(text))}
              />
            ) : null}
            {onExportDoc && !imageOnly ? <ExportDocMenu text={text} onExportDoc={onExportDoc} /> : null}
            {onVerify && !imageOnly ? (
              <button
                type="button"
                className="vn-action-btn vn-i vn-i-verify"
                aria-label="Verificar na web"
                title="Verificar na web"
                onClick={onVerify}
              />
            ) : null}
            {!imageOnly ? <ReaderView text={text} /> : null}
            {onFeedback && message.status !== "error" ? (
              <FeedbackButtons messageId={message.id} onFeedback={onFeedback} />
            ) : null}
            {onRegenerate ? (
              withImage ? (
                <button
                  type="button"
                  className="vn-action-btn vn-i vn-i-another-image vn-image-regenerate"
                  aria-label="Criar outra versão"
                  title="Criar outra versão"
                  onClick={() => onRegenerate(message.id)}
                >
                  Outra versão
                </button>
              ) : (
                <button
                  type="button"
                  className="vn-action-btn vn-i vn-i-regenerate"
                  aria-label="Regenerar"
                  title="Regenerar"
                  onClick={() => onRegenerate(message.id)}
                />
              )
            ) : null}
            {clock ? (
              <time
                className="vn-msg-time opacity-0 transition-opacity group-hover:opacity-100 group-focus-within:opacity-100"
                dateTime={message.createdAt}
                title={clock.full}
              >
                {clock.time}
              </time>
            ) : null}
          </div>
        ) : null}
      </div>
    </div>
  );
}
