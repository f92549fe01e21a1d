import { Check, Copy, FileCode, FileText, MessageSquare, Pencil, Trash2 } from "lucide-react";
import { InlineRename } from "../screen/InlineRename";
import { artifactExcerpt, artifactFacts, type Artifact } from "./artifactRecords";

export type ArtifactRowProps = {
  artifact: Artifact;
  renaming: boolean;
  copied: boolean;
  deleteArmed: boolean;
  onOpen: (artifact: Artifact) => void;
  onCopy: (artifact: Artifact) => void;
  onStartRename: (id: string) => void;
  onRename: (artifact: Artifact, title: string) => void;
  onRenameEnd: () => void;
  onOpenConversation: (conversationId: string) => void;
  onDelete: (artifact: Artifact) => void;
};

/** One saved artifact: pressed, it opens in the canvas; its actions copy, rename, go to its conversation or delete it. */
export function ArtifactRow(props: ArtifactRowProps) {
  const { artifact, renaming, deleteArmed } = props;
  const isCode = artifact.kind === "code";
  const Icon = isCode ? FileCode : FileText;
  const icon = (
    <span className={isCode ? "vn-artifact-ic vn-artifact-ic-code" : "vn-artifact-ic"}>
      <Icon size={15} aria-hidden="true" />
    </span>
  );
  const details = (
    <>
      <span className="vn-artifact-preview">{artifactExcerpt(artifact.content)}</span>
      <span className="vn-artifact-meta">{artifactFacts(artifact)}</span>
    </>
  );

  return (
    <div className="vn-artifact-row">
      {renaming ? (
        <div className="vn-artifact-open">
          {icon}
          <span className="vn-artifact-body">
            <InlineRename
              className="vn-artifact-rename"
              label="Novo nome do artefacto"
              initial={artifact.title}
              onCancel={props.onRenameEnd}
              onCommit={(value) => {
                props.onRenameEnd();
                const title = value.trim();
                if (title !== "" && title !== artifact.title) props.onRename(artifact, title);
              }}
            />
            {details}
          </span>
        </div>
      ) : (
        <button type="button" className="vn-artifact-open" onClick={() => props.onOpen(artifact)}>
          {icon}
          <span className="vn-artifact-body">
            <span className="vn-artifact-title">{artifact.title}</span>
            {details}
          </span>
        </button>
      )}
      <div className="vn-artifact-actions">
        <button type="button" aria-label="Copiar" title="Copiar o conteúdo" onClick={() => props.onCopy(artifact)}>
          {props.copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        </button>
        <button
          type="button"
          aria-label="Mudar o nome"
          title="Mudar o nome"
          onClick={() => props.onStartRename(artifact.id)}
        >
          <Pencil size={14} aria-hidden="true" />
        </button>
        {artifact.conversationId !== undefined ? (
          <button
            type="button"
            aria-label="Abrir a conversa"
            title="Abrir a conversa de onde saiu"
            onClick={() => props.onOpenConversation(artifact.conversationId ?? "")}
          >
            <MessageSquare size={14} aria-hidden="true" />
          </button>
        ) : null}
        <button
          type="button"
          className={deleteArmed ? "vn-artifact-del-armed" : undefined}
          aria-label={deleteArmed ? "Apagar mesmo?" : "Apagar artefacto"}
          title={deleteArmed ? "Apagar mesmo?" : "Apagar"}
          onClick={() => props.onDelete(artifact)}
        >
          <Trash2 size={14} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
