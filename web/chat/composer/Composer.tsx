import { ArrowUp, Image as ImageIcon, Loader2, Mic, Paperclip, Plus, Square, X } from "lucide-react";
import {
  useCallback,
  useRef,
  useState,
  type ClipboardEvent,
  type KeyboardEvent,
  type ReactNode,
  type Ref,
} from "react";
import { MenuItem, useDisplayPreferences, useTransport } from "../../foundation";
import type { Attachment } from "../records";
import type { HandBack } from "../store/initialState";
import { AttachmentChip } from "./AttachmentChip";
import { ComposerDisclaimer } from "./ComposerDisclaimer";
import {
  defaultPlaceholder,
  imageInputLabel,
  imagePlaceholder,
  recordingText,
  transcribingText,
} from "./composerTexts";
import { appendTranscript } from "./textEdits";
import { draftKeyOf } from "./drafts";
import { sendShortcutMatches } from "./sendShortcut";
import { useAttachmentUploads } from "./useAttachmentUploads";
import { useComposerInput } from "./useComposerInput";
import { useDraft } from "./useDraft";
import { useFileDrag } from "./useFileDrag";
import { useFill, type ComposerFill } from "./useFill";
import { useHandBack } from "./useHandBack";
import { usePlusMenu } from "./usePlusMenu";
import { useSend } from "./useSend";
import { useSlashCommands } from "./useSlashCommands";
import { useVoiceCapture } from "./useVoiceCapture";
import { useWindowFileDropGuard } from "./useWindowFileDropGuard";
import { filesOf } from "./transferredFiles";

export type { ComposerFill } from "./useFill";

export type ComposerProps = {
  /** Chat mode returns nothing (the composer clears at once); work mode returns the task request's promise. */
  onSend: (text: string, attachments: Attachment[]) => unknown;
  onStop?: () => void;
  /** A reply is being written or awaited. */
  streaming?: boolean;
  conversationId?: string | null;
  supportsVision?: boolean;
  placeholder?: string;
  modelPicker?: ReactNode;
  modePicker?: ReactNode;
  voiceButton?: ReactNode;
  plusMenu?: ReactNode;
  inputRef?: Ref<HTMLTextAreaElement>;
  /** The conversation id, or "nova"; by default taken from `conversationId`. */
  draftKey?: string;
  imageMode?: boolean;
  onImageModeChange?: (on: boolean) => void;
  preencher?: ComposerFill | null;
  devolvida?: HandBack | null;
  onDevolvida?: () => void;
};

/** The message input of the chat: drafts, attachments, dictation, slash commands and the send shortcut. */
export function Composer({
  onSend,
  onStop,
  streaming = false,
  conversationId,
  supportsVision = false,
  placeholder = defaultPlaceholder,
  modelPicker,
  modePicker,
  voiceButton,
  plusMenu,
  inputRef,
  draftKey,
  imageMode = false,
  onImageModeChange,
  preencher = null,
  devolvida = null,
  onDevolvida,
}: ComposerProps) {
  const transport = useTransport();
  const { sendShortcut } = useDisplayPreferences();
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const key = draftKey ?? draftKeyOf(conversationId);

  useDraft(key, text, setText);

  const upload = useCallback((file: File, id?: string) => transport.upload(file, id), [transport]);
  const files = useAttachmentUploads({ upload, conversationId, supportsVision, setError });
  const { attachments, setAttachments, uploads, previews, uploading, addFiles, removeAttachments, cancelUpload } =
    files;

  const voice = useVoiceCapture(transport.voice, (transcript) =>
    setText((current) => appendTranscript(current, transcript)),
  );
  const plus = usePlusMenu(plusMenu !== undefined && plusMenu !== null);

  const { inputElement, setInput } = useComposerInput(inputRef, text);
  useWindowFileDropGuard();
  useHandBack({ devolvida, text, attachments, setText, setAttachments, setError, onDevolvida });
  useFill(preencher, setText, inputElement);
  const { dragOver, dropTarget } = useFileDrag(addFiles);
  const { matches, applySlash } = useSlashCommands(text, setText, inputElement);
  const { send, sending } = useSend({
    onSend,
    text,
    attachments,
    uploading,
    imageMode,
    draftKey: key,
    setText,
    setError,
    removeAttachments,
    inputElement,
  });

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const native = event.nativeEvent;
    // eslint-disable-next-line @typescript-eslint/no-deprecated -- WebKit reports an IME's Enter only as key code 229
    const composing = native.isComposing || native.keyCode === 229;
    if (matches.length > 0 && (event.key === "Tab" || event.key === "Enter") && !event.shiftKey && !composing) {
      event.preventDefault();
      const first = matches[0];
      if (first) applySlash(first);
      return;
    }
    if (sendShortcutMatches(native, sendShortcut)) {
      event.preventDefault();
      send();
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const pasted = filesOf(event.clipboardData);
    if (pasted.length === 0) return;
    event.preventDefault();
    void addFiles(pasted);
  };

  const pickFiles = () => fileInput.current?.click();

  const toggleVoice = () => {
    if (voice.state === "recording") void voice.stop();
    else if (voice.state === "idle") void voice.start();
  };

  const nothingToSend = text.trim() === "" && attachments.length === 0;
  const showStop = streaming && nothingToSend;
  const sendTitle = uploading ? "A carregar anexo…" : streaming ? "Para a resposta atual e envia" : "Enviar";
  const errorLine = error ?? voice.error;
  const recording = voice.state === "recording";
  // Stopping a recording stays possible even when a reply started meanwhile.
  const micDisabled = voice.state === "transcribing" || (streaming && !recording);
  const hasPlusMenu = plusMenu !== undefined && plusMenu !== null;

  return (
    <div className="vn-composer-wrap">
      <div className="vn-composer-outer">
        {errorLine ? (
          <div className="vn-composer-error" role="alert">
            {errorLine}
          </div>
        ) : null}
        {matches.length > 0 ? (
          <div className="vn-popover vn-slash-menu" role="menu" aria-label="Comandos rápidos">
            {matches.map((command) => (
              <MenuItem
                key={command.cmd}
                className="vn-slash-item"
                // The input keeps the focus.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => applySlash(command)}
              >
                <span className="vn-slash-cmd">{command.cmd}</span>
                <span className="vn-slash-label">{command.label}</span>
              </MenuItem>
            ))}
          </div>
        ) : null}
        <div className={`vn-composer${dragOver ? " vn-composer-dragover" : ""}`} {...dropTarget}>
          {attachments.length > 0 || uploads.length > 0 ? (
            <ul className="vn-anexos" aria-label="Anexos">
              {attachments.map((attachment) => (
                <AttachmentChip
                  key={attachment.id}
                  nome={attachment.fileName}
                  preview={previews[attachment.id]}
                  documento={attachment.documentId !== undefined}
                  onRemover={() => removeAttachments(new Set([attachment.id]))}
                />
              ))}
              {uploads.map((entry) => (
                <AttachmentChip
                  key={entry.id}
                  nome={entry.nome}
                  preview={entry.preview}
                  aSubir
                  onRemover={() => cancelUpload(entry.id)}
                />
              ))}
            </ul>
          ) : null}
          {modePicker}
          <textarea
            ref={setInput}
            className="vn-composer-input"
            data-focus-home=""
            rows={1}
            value={text}
            placeholder={imageMode ? imagePlaceholder : placeholder}
            aria-label={imageMode ? imageInputLabel : placeholder}
            disabled={sending}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKeyDown}
            onPaste={onPaste}
          />
          {voice.state !== "idle" ? (
            <div className="vn-recording" role="status">
              {recording ? (
                <>
                  <span className="vn-recording-dot" aria-hidden="true" />
                  {recordingText}
                </>
              ) : (
                <>
                  <Loader2 size={13} className="animate-spin" aria-hidden="true" />
                  {transcribingText}
                </>
              )}
            </div>
          ) : null}
          <div className="vn-composer-controls">
            <div className="vn-composer-tools">
              <button
                {...(hasPlusMenu ? plus.triggerProps : { ref: plus.triggerRef, onClick: pickFiles })}
                type="button"
                className="vn-composer-tool"
                aria-label={hasPlusMenu ? "Anexar e conectores" : "Anexar ficheiro"}
                title={hasPlusMenu ? "Anexar e conectores" : "Anexar"}
                disabled={uploading}
              >
                {uploading ? (
                  <Loader2 size={18} className="animate-spin" aria-hidden="true" />
                ) : (
                  <Plus size={18} aria-hidden="true" />
                )}
              </button>
              {modelPicker}
              {onImageModeChange ? (
                <button
                  type="button"
                  className={`vn-image-mode${imageMode ? " is-active" : ""}`}
                  aria-pressed={imageMode}
                  aria-label="Criar imagem"
                  title="Criar imagem"
                  onClick={() => onImageModeChange(!imageMode)}
                >
                  <ImageIcon size={15} aria-hidden="true" />
                  <span>Imagem</span>
                  {imageMode ? <X size={13} aria-hidden="true" /> : null}
                </button>
              ) : null}
            </div>
            <div className="vn-composer-tools">
              <button
                type="button"
                className={`vn-composer-tool vn-composer-mic${recording ? " vn-composer-mic-live" : ""}`}
                aria-label={recording ? "Parar de gravar" : "Ditar"}
                title="Ditar"
                disabled={micDisabled}
                onClick={toggleVoice}
                // The input level, as a ring that grows with the voice.
                style={
                  recording
                    ? {
                        boxShadow: `0 0 0 ${Math.round(Math.min(1, voice.level * 4) * 6)}px color-mix(in srgb, var(--destructive) 18%, transparent)`,
                      }
                    : undefined
                }
              >
                <Mic size={18} aria-hidden="true" />
              </button>
              {voiceButton}
              {showStop ? (
                <button
                  type="button"
                  className="vn-composer-btn vn-composer-stop"
                  aria-label="Parar"
                  title="Parar"
                  onClick={onStop}
                >
                  <Square size={13} fill="currentColor" aria-hidden="true" />
                </button>
              ) : (
                <button
                  type="button"
                  className="vn-composer-btn vn-composer-send"
                  aria-label={streaming ? "Parar e enviar" : "Enviar"}
                  title={sendTitle}
                  disabled={sending || uploading || nothingToSend}
                  onClick={send}
                >
                  <ArrowUp size={17} aria-hidden="true" />
                </button>
              )}
            </div>
            {hasPlusMenu && plus.open ? (
              <div {...plus.menuProps} className="vn-popover vn-plus-menu" aria-label="Anexar e conectores">
                <MenuItem className="vn-plus-item" onClick={() => plus.choose(pickFiles)}>
                  <Paperclip size={16} aria-hidden="true" />
                  <span>Anexar ficheiros</span>
                </MenuItem>
                {plusMenu}
              </div>
            ) : null}
          </div>
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            onChange={(event) => {
              const picked = Array.from(event.target.files ?? []);
              event.target.value = "";
              void addFiles(picked);
            }}
          />
        </div>
      </div>
      <ComposerDisclaimer />
    </div>
  );
}
