import { FileText } from "lucide-react";
import { documentBadge, documentMeta, type LibraryDocument } from "./libraryDocuments";
import { libraryTexts } from "./libraryTexts";

export type LibraryPageItemProps = {
  document: LibraryDocument;
  armed: boolean;
  deleting: boolean;
  onOpenConversation: (id: string) => void;
  onDelete: (id: string) => void;
};

/** One document of the library: what it is, its state, and its two actions. */
export function LibraryPageItem({ document, armed, deleting, onOpenConversation, onDelete }: LibraryPageItemProps) {
  const badge = documentBadge(document.status);
  const title = document.title || document.fileAsset.fileName;
  const conversationId = document.conversationId;
  return (
    <li className="vn-lib-item" data-document={document.id}>
      <FileText className="vn-lib-file-icon" size={18} aria-hidden="true" />
      <div className="vn-lib-info">
        <div className="vn-lib-title" title={title}>
          {title}
        </div>
        <div className="vn-lib-meta">{documentMeta(document)}</div>
      </div>
      <span className={badge.failed ? "vn-lib-badge-fail" : "vn-lib-badge"}>{badge.label}</span>
      {conversationId !== undefined ? (
        <button type="button" className="vn-settings-link" onClick={() => onOpenConversation(conversationId)}>
          {libraryTexts.openConversation}
        </button>
      ) : null}
      <button
        type="button"
        className={armed ? "vn-lib-del-armed" : "vn-lib-del"}
        disabled={deleting}
        aria-busy={deleting || undefined}
        onClick={() => onDelete(document.id)}
      >
        {armed ? libraryTexts.deleteArmed : libraryTexts.delete}
      </button>
    </li>
  );
}
