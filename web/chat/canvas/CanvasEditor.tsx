import { Check, Cloud, Copy, Download, Eye, Loader2, Pencil, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import {
  catchLostFocus,
  saveThroughLink,
  usePlatform,
  useTransport,
  type JsonObject,
  useLatest,
  useScrollAnchor,
} from "../../foundation";
import { MarkdownView } from "../markdown/MarkdownView";
import type { CanvasDocument } from "../markdown/artifacts";
import { readArtifact } from "./artifactRecords";
import { canvasFileName } from "./canvasFiles";

export type CanvasEditorProps = {
  doc: CanvasDocument;
  /** The document after a change: a new version, another shown version, a new title. */
  onUpdate: (doc: CanvasDocument) => void;
  onClose: () => void;
};

const copiedMs = 1500;
const savedMs = 1800;

const currentText = (doc: CanvasDocument) => doc.versions[doc.current] ?? "";

/** Saves text as a plain UTF-8 file through a download link. */
function downloadText(text: string, name: string): void {
  saveThroughLink(new Blob([text], { type: "text/plain;charset=utf-8" }), name);
}

/** The side panel where a reply or an artifact is read, edited, versioned, copied, downloaded and saved. */
export function CanvasEditor({ doc, onUpdate, onClose }: CanvasEditorProps) {
  const transport = useTransport();
  const platform = usePlatform();
  const [shownId, setShownId] = useState(doc.id);
  const [editing, setEditing] = useState(false);
  const body = useRef<HTMLDivElement>(null);
  // The preview keeps the reader's place as its formulas and code are typeset.
  useScrollAnchor(body);
  const [text, setText] = useState(() => currentText(doc));
  const [title, setTitle] = useState(doc.title);
  const [artifactId, setArtifactId] = useState(doc.artifactId);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [copied, setCopied] = useState(false);
  // The document a save or copy was started for; an answer for another one changes nothing.
  const docId = useLatest(doc.id);
  const timers = useRef<{ copied?: ReturnType<typeof setTimeout>; saved?: ReturnType<typeof setTimeout> }>({});

  if (doc.id !== shownId) {
    setShownId(doc.id);
    setText(currentText(doc));
    setTitle(doc.title);
    setEditing(false);
    setArtifactId(doc.artifactId);
    setSaving(false);
    setSaved(false);
  }

  useEffect(() => {
    const pending = timers.current;
    return () => {
      clearTimeout(pending.copied);
      clearTimeout(pending.saved);
    };
  }, []);

  const current = currentText(doc);
  const dirty = text !== current;
  const withKnownArtifact = (next: CanvasDocument): CanvasDocument =>
    artifactId !== undefined ? { ...next, artifactId } : next;

  const saveVersion = () => {
    const versions = [...doc.versions, text];
    onUpdate(withKnownArtifact({ ...doc, title, versions, current: versions.length - 1 }));
  };

  const showVersion = (index: number) => {
    setText(doc.versions[index] ?? "");
    onUpdate(withKnownArtifact({ ...doc, current: index }));
  };

  const copy = () => {
    platform.copyText(text).then(
      () => {
        setCopied(true);
        clearTimeout(timers.current.copied);
        timers.current.copied = setTimeout(() => setCopied(false), copiedMs);
      },
      () => undefined,
    );
  };

  const save = () => {
    if (saving) return;
    const forId = doc.id;
    const savedTitle = title.trim() === "" ? "Documento" : title;
    let request: Promise<unknown>;
    if (artifactId !== undefined) {
      request = transport.artifacts.update(artifactId, { title: savedTitle, content: text });
    } else {
      const body: JsonObject = { title: savedTitle, kind: doc.kind, content: text };
      if (doc.language) body.language = doc.language;
      if (doc.conversationId) body.conversationId = doc.conversationId;
      request = transport.artifacts.create(body);
    }
    setSaving(true);
    request.then(
      (answer) => {
        if (docId.current !== forId) return;
        setSaving(false);
        const created = readArtifact(answer);
        if (artifactId === undefined) {
          // Without an id the next save would create a second artifact; this one counts as failed.
          if (!created) return;
          setArtifactId(created.id);
        }
        setSaved(true);
        clearTimeout(timers.current.saved);
        timers.current.saved = setTimeout(() => setSaved(false), savedMs);
      },
      () => {
        if (docId.current === forId) setSaving(false);
      },
    );
  };

  const kind = doc.kind === "code" ? (doc.language ?? "código") : "documento";
  const saveLabel = artifactId !== undefined ? "Atualizar nos Artefactos" : "Guardar nos Artefactos";
  const previewText = doc.kind === "code" ? `\`\`\`${doc.language ?? ""}\n${text}\n\`\`\`` : text;

  return (
    <aside className="vn-canvas" aria-label="Canvas">
      <header className="vn-canvas-head">
        <input
          className="vn-canvas-title"
          aria-label="Título do canvas"
          value={title}
          onChange={(event) => setTitle(event.target.value)}
          onBlur={() => {
            if (title !== doc.title) onUpdate(withKnownArtifact({ ...doc, title }));
          }}
        />
        <span className="vn-canvas-kind">{kind}</span>
        <div className="vn-canvas-actions">
          <button
            type="button"
            className={editing ? "vn-canvas-btn vn-canvas-btn-on" : "vn-canvas-btn"}
            aria-label={editing ? "Pré-visualizar" : "Editar"}
            title={editing ? "Pré-visualizar" : "Editar"}
            onClick={() => setEditing((on) => !on)}
          >
            {editing ? <Eye size={15} aria-hidden="true" /> : <Pencil size={15} aria-hidden="true" />}
          </button>
          <button type="button" className="vn-canvas-btn" aria-label="Copiar" title="Copiar" onClick={copy}>
            {copied ? <Check size={15} aria-hidden="true" /> : <Copy size={15} aria-hidden="true" />}
          </button>
          <button
            type="button"
            className="vn-canvas-btn"
            aria-label="Transferir"
            title="Transferir"
            onClick={() => downloadText(text, canvasFileName(title, doc))}
          >
            <Download size={15} aria-hidden="true" />
          </button>
          <button
            type="button"
            className={saved ? "vn-canvas-btn vn-canvas-btn-on" : "vn-canvas-btn"}
            aria-label={saveLabel}
            title={saveLabel}
            disabled={saving}
            aria-busy={saving}
            onClick={save}
          >
            {saving ? (
              <Loader2 size={15} className="animate-spin" aria-hidden="true" />
            ) : saved ? (
              <Check size={15} aria-hidden="true" />
            ) : (
              <Cloud size={15} aria-hidden="true" />
            )}
          </button>
          <button
            type="button"
            className="vn-canvas-btn"
            aria-label="Fechar canvas"
            title="Fechar canvas"
            onClick={() => {
              onClose();
              // The panel goes with this button: the focus goes to the message box.
              catchLostFocus(() => []);
            }}
          >
            <X size={15} aria-hidden="true" />
          </button>
        </div>
      </header>
      <div className="vn-canvas-body" ref={body}>
        {editing ? (
          <textarea
            className="vn-canvas-editor"
            aria-label="Editor do canvas"
            spellCheck={false}
            value={text}
            onChange={(event) => setText(event.target.value)}
          />
        ) : (
          <div className="vn-canvas-md">
            <MarkdownView text={previewText} streaming={false} />
          </div>
        )}
      </div>
      <footer className="vn-canvas-foot">
        <div className="vn-canvas-versions">
          {doc.versions.map((_version, index) => (
            <button
              key={index}
              type="button"
              className={index === doc.current ? "vn-canvas-ver vn-canvas-ver-on" : "vn-canvas-ver"}
              title={`Versão ${index + 1}`}
              aria-pressed={index === doc.current}
              onClick={() => showVersion(index)}
            >
              {`v${index + 1}`}
            </button>
          ))}
          {dirty ? (
            <span className="vn-canvas-dirty" title="Alterações por guardar" aria-label="Alterações por guardar">
              •
            </span>
          ) : null}
        </div>
        <button type="button" className="vn-canvas-save" disabled={!dirty} onClick={saveVersion}>
          Guardar versão
        </button>
      </footer>
    </aside>
  );
}
