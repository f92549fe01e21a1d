import { Download, Loader2, X } from "lucide-react";
import { useRef, useState } from "react";
import { useModalDialog } from "../../foundation";
import type { WorkFile } from "../records";
import { FileTypeIcon } from "./FileTypeIcon";
import { isPreviewImage } from "./fileKinds";
import { fileLabels, fileTexts } from "./fileTexts";
import { useFileObjectUrl } from "./useFileObjectUrl";
import type { WorkFilesApi } from "./workFilesApi";

export type FilePreviewProps = {
  api: Pick<WorkFilesApi, "fileBlob">;
  ficheiro: WorkFile;
  onClose: () => void;
  onDownload: () => void;
};

/** A task file opened over the window: an image, its PDF in a frame, or its page images. */
export function FilePreview({ api, ficheiro, onClose, onDownload }: FilePreviewProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  const image = isPreviewImage(ficheiro.mime);
  const pages = ficheiro.previa.paginas;
  const pdf = ficheiro.previa.pdf;
  const [pdfMode, setPdfMode] = useState(pages.length === 0);
  const [page, setPage] = useState(0);

  let path: string | null;
  if (image) path = pages[0] ?? ficheiro.url;
  else if (pdfMode) path = pdf;
  else path = pages[page] ?? null;
  const shown = useFileObjectUrl(api, path);

  useModalDialog(dialog, onClose, close);

  let body;
  if (path === null) {
    body = <p className="vn-work-preview-none">{fileTexts.none}</p>;
  } else if (shown.status === "failed") {
    body = <p className="vn-work-preview-none">{fileTexts.failed}</p>;
  } else if (shown.status !== "ready") {
    body = (
      <p className="vn-work-preview-none" role="status">
        <Loader2 size={16} className="vn-work-spin" aria-hidden="true" />
        {fileTexts.loading}
      </p>
    );
  } else if (!image && pdfMode) {
    body = <iframe src={shown.url} title={fileLabels.frame(ficheiro.nome)} />;
  } else {
    body = <img src={shown.url} alt={image ? ficheiro.nome : fileLabels.page(ficheiro.nome, page + 1)} />;
  }

  const showNav = !image && (pages.length > 1 || (pages.length > 0 && pdf !== null));

  return (
    <dialog
      ref={dialog}
      className={`vn-work-preview${image ? " is-image" : ""}`}
      aria-label={ficheiro.nome}
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="vn-work-preview-box">
        <header>
          <FileTypeIcon mime={ficheiro.mime} />
          <strong title={ficheiro.nome}>{ficheiro.nome}</strong>
          <button type="button" aria-label={fileLabels.download(ficheiro.nome)} onClick={onDownload}>
            <Download size={16} aria-hidden="true" />
            <span>{fileTexts.download}</span>
          </button>
          <button ref={close} type="button" aria-label={fileTexts.close} onClick={onClose}>
            <X size={16} aria-hidden="true" />
            <span>{fileTexts.close}</span>
          </button>
        </header>
        <div className="vn-work-preview-body">{body}</div>
        {showNav ? (
          <nav className="vn-work-preview-pages" aria-label={fileTexts.pages}>
            {!pdfMode && pages.length > 1
              ? pages.map((_, index) => (
                  <button
                    key={index}
                    type="button"
                    aria-label={fileLabels.pageButton(index + 1)}
                    aria-current={index === page ? "page" : undefined}
                    onClick={() => setPage(index)}
                  >
                    {index + 1}
                  </button>
                ))
              : null}
            {pages.length > 0 && pdf !== null ? (
              <button type="button" onClick={() => setPdfMode((was) => !was)}>
                {pdfMode ? fileTexts.showPages : fileTexts.showPdf}
              </button>
            ) : null}
          </nav>
        ) : null}
      </div>
    </dialog>
  );
}
