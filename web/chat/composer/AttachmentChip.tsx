import { FileText, Loader2, X } from "lucide-react";
import { attachmentTypeLabel } from "./attachmentType";

export type AttachmentChipProps = {
  nome: string;
  /** Object URL of an image's local preview. */
  preview?: string;
  /** The file was indexed as a document of the library. */
  documento?: boolean;
  aSubir?: boolean;
  onRemover: () => void;
};

/** One attachment tile of the composer: the image, or the file's icon, name and type. */
export function AttachmentChip({ nome, preview, documento = false, aSubir = false, onRemover }: AttachmentChipProps) {
  const kind = preview ? "vn-anexo-imagem" : "vn-anexo-ficheiro";
  return (
    <li className={`vn-anexo ${kind}${aSubir ? " vn-anexo-a-subir" : ""}`}>
      {preview ? (
        <img src={preview} alt={nome} />
      ) : (
        <>
          <span className="vn-anexo-icone" aria-hidden="true">
            <FileText size={18} />
          </span>
          <span className="vn-anexo-texto">
            <span className="vn-anexo-nome">{nome}</span>
            <span className="vn-anexo-tipo">{attachmentTypeLabel(nome, documento)}</span>
          </span>
        </>
      )}
      {aSubir ? (
        <span className="vn-anexo-progresso" role="status" aria-label={`A carregar ${nome}`}>
          <Loader2 size={18} className="animate-spin" aria-hidden="true" />
        </span>
      ) : null}
      <button
        type="button"
        className="vn-anexo-remover"
        aria-label={`Remover ${nome}`}
        title="Remover"
        onClick={onRemover}
      >
        <X size={12} aria-hidden="true" />
      </button>
    </li>
  );
}
