import { Download, ExternalLink, FileText, Loader2, Maximize2, Minimize2, RotateCw, X } from "lucide-react";
import { useRef, useState, type MouseEvent } from "react";
import { useModalDialog } from "../../foundation";
import { extensionLabel, isImageItem, type AttachmentItem } from "./attachmentItems";
import type { AttachmentBlob } from "./useAttachmentBlob";

export type PixelSize = { width: number; height: number };

export type AttachmentPreviewDialogProps = {
  item: AttachmentItem;
  file: AttachmentBlob;
  size: PixelSize | null;
  onSize: (size: PixelSize) => void;
  onRetry: () => void;
  onDownload: (event: MouseEvent<HTMLAnchorElement>) => void;
  onClose: () => void;
};

/** The viewer of one attachment, a native modal dialog: the image fitted or at its size, or the file's card. */
export function AttachmentPreviewDialog({
  item,
  file,
  size,
  onSize,
  onRetry,
  onDownload,
  onClose,
}: AttachmentPreviewDialogProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const [actualSize, setActualSize] = useState(false);
  // The shell opens no new windows, so a PDF is shown here, in a frame of its blob.
  const [pdfShown, setPdfShown] = useState(false);
  const image = isImageItem(item);
  const extension = extensionLabel(item.name);

  useModalDialog(dialog, onClose);

  const toggleSize = () => setActualSize((was) => !was);
  const download = (
    <a
      href={file.url ?? "#"}
      download={item.name}
      aria-label="Descarregar ficheiro"
      title="Descarregar ficheiro"
      onClick={onDownload}
    >
      <Download size={16} aria-hidden="true" />
    </a>
  );

  let stage;
  if (file.status === "failed") {
    stage = (
      <div className="vn-attachment-empty">
        <p>Não foi possível abrir o ficheiro.</p>
        <button type="button" onClick={onRetry}>
          <RotateCw size={15} aria-hidden="true" /> Tentar novamente
        </button>
      </div>
    );
  } else if (file.status !== "ready") {
    stage = (
      <span role="status" aria-label="A carregar">
        <Loader2 size={22} className="animate-spin" aria-hidden="true" />
      </span>
    );
  } else if (image) {
    stage = (
      <img
        src={file.url ?? undefined}
        alt={item.name}
        onDoubleClick={toggleSize}
        onLoad={(event) =>
          onSize({ width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight })
        }
      />
    );
  } else if (pdfShown && file.pdf && file.url) {
    stage = <iframe className="vn-attachment-pdf" src={file.url} title={`PDF ${item.name}`} />;
  } else {
    stage = (
      <div className="vn-attachment-empty">
        <FileText size={36} aria-hidden="true" />
        <strong>{item.name}</strong>
        <span>{extension}</span>
        {file.pdf && file.url ? (
          <button type="button" onClick={() => setPdfShown(true)}>
            <ExternalLink size={15} aria-hidden="true" /> Abrir PDF
          </button>
        ) : null}
        <a href={file.url ?? "#"} download={item.name} onClick={onDownload}>
          <Download size={15} aria-hidden="true" /> Descarregar ficheiro
        </a>
      </div>
    );
  }

  const stageClass = [
    "vn-attachment-stage",
    image && actualSize ? "is-actual-size" : "",
    item.transparent ? "vn-transparent-preview" : "",
  ]
    .filter(Boolean)
    .join(" ");

  return (
    <dialog
      ref={dialog}
      className="vn-attachment-dialog"
      aria-label={`Pré-visualização de ${item.name}`}
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        onClose();
      }}
      // The dialog has no padding: a press on it, not on its content, is a press on the backdrop.
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <header>
        <div>
          <span>{item.name}</span>
          {image && size ? <small>{`${size.width} × ${size.height} · ${extension}`}</small> : null}
        </div>
        <div>
          {image ? (
            <button
              type="button"
              aria-pressed={actualSize}
              aria-label={actualSize ? "Ajustar imagem ao ecrã" : "Ver imagem no tamanho original"}
              title={actualSize ? "Ajustar ao ecrã" : "Tamanho original"}
              onClick={toggleSize}
            >
              {actualSize ? <Minimize2 size={16} aria-hidden="true" /> : <Maximize2 size={16} aria-hidden="true" />}
            </button>
          ) : null}
          {download}
          <button type="button" aria-label="Fechar pré-visualização" title="Fechar" onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
      </header>
      <div className={stageClass}>{stage}</div>
    </dialog>
  );
}
