import { ChevronRight, Download, FileText, Loader2, Maximize2, RotateCw } from "lucide-react";
import { useRef, useState, type MouseEvent } from "react";
import { saveFailedText, toast, useOptionalPlatform } from "../../foundation";
import { extensionLabel, inlineBytes, isImageItem, type AttachmentItem } from "./attachmentItems";
import { AttachmentPreviewDialog, type PixelSize } from "./AttachmentPreviewDialog";
import { useAttachmentBlob } from "./useAttachmentBlob";

/** One attachment of a message: an image card (fetched at once) or a file card (fetched when opened). */
export function AttachmentPreview({ item }: { item: AttachmentItem }) {
  const image = isImageItem(item);
  const [wanted, setWanted] = useState(image);
  const [open, setOpen] = useState(false);
  const [size, setSize] = useState<PixelSize | null>(null);
  const file = useAttachmentBlob(item, wanted);
  const platform = useOptionalPlatform();
  const saving = useRef(false);
  const extension = extensionLabel(item.name);

  const openPreview = () => {
    setWanted(true);
    setOpen(true);
  };

  // Inside the app the adapter's save dialog takes over the link; one save at a time.
  const download = (event: MouseEvent<HTMLAnchorElement>) => {
    if (!platform) {
      // A plain page downloads through the link itself, once there is something behind it.
      if (!file.url) event.preventDefault();
      return;
    }
    event.preventDefault();
    if (saving.current) return;
    const data = file.blob ?? (item.inline ? inlineBytes(item.inline) : null);
    if (data === null) {
      toast.error(saveFailedText);
      return;
    }
    saving.current = true;
    platform
      .saveBlob(data, item.name)
      .catch(() => toast.error(saveFailedText))
      .finally(() => {
        saving.current = false;
      });
  };

  const dialog = open ? (
    <AttachmentPreviewDialog
      item={item}
      file={file}
      size={size}
      onSize={setSize}
      onRetry={file.retry}
      onDownload={download}
      onClose={() => setOpen(false)}
    />
  ) : null;

  if (!image) {
    return (
      <div className="vn-document-card" role="listitem">
        <button type="button" className="vn-file-preview" aria-label={`Abrir ${item.name}`} onClick={openPreview}>
          <span className="vn-file-icon" aria-hidden="true">
            <FileText size={20} />
          </span>
          <span className="vn-file-info">
            <strong>{item.name}</strong>
            <span>{`${extension} · Abrir ficheiro`}</span>
          </span>
          <ChevronRight size={16} aria-hidden="true" />
        </button>
        {dialog}
      </div>
    );
  }

  return (
    <div className="vn-image-card" role="listitem">
      <button
        type="button"
        className={`vn-image-preview${item.transparent ? " vn-transparent-preview" : ""}`}
        aria-label={`Abrir ${item.name}`}
        onClick={openPreview}
      >
        {file.status === "ready" && file.url ? (
          <img
            src={file.url}
            alt={item.name}
            onLoad={(event) =>
              setSize({ width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight })
            }
          />
        ) : (
          <span className="vn-attachment-placeholder">
            {file.status === "failed" ? (
              "Não foi possível carregar"
            ) : (
              <>
                <Loader2 size={18} className="animate-spin" aria-hidden="true" />A carregar imagem…
              </>
            )}
          </span>
        )}
        <span className="vn-image-expand" aria-hidden="true">
          <Maximize2 size={15} />
        </span>
      </button>
      <div className="vn-image-details">
        <span>{item.transparent ? "PNG · Sem fundo" : extension}</span>
        {size ? <span>{`${size.width} × ${size.height}`}</span> : null}
      </div>
      <div className="vn-image-actions">
        <a href={file.url ?? "#"} download={item.name} aria-label="Descarregar imagem" onClick={download}>
          <Download size={15} aria-hidden="true" /> Descarregar
        </a>
        {file.status === "failed" ? (
          <button type="button" onClick={file.retry}>
            <RotateCw size={15} aria-hidden="true" /> Voltar a carregar
          </button>
        ) : null}
      </div>
      {dialog}
    </div>
  );
}
