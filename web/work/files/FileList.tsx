import { BookmarkCheck, BookmarkPlus, Download, Eye } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { WorkEvent, WorkFile } from "../records";
import { downloadWorkFile } from "./downloadWorkFile";
import { fileFromEvent } from "./fileFromEvent";
import { canPreview, fileTypeLabel, formatFileSize, isPreviewImage, librarySaveable } from "./fileKinds";
import { FilePreview } from "./FilePreview";
import { fileLabels, fileTexts } from "./fileTexts";
import { FileThumb } from "./FileThumb";
import { FileTypeIcon } from "./FileTypeIcon";
import { readWorkFile } from "./readWorkFile";
import type { WorkFilesApi } from "./workFilesApi";

export type ImageSize = { readonly largura: number; readonly altura: number };

export type FileListProps = {
  api: WorkFilesApi;
  sessionId: string;
  tarefa?: string;
  versao: number;
  abrir?: string | null;
  onAbrir?: (id: string | null) => void;
  dimensoes?: Readonly<Record<string, ImageSize>>;
  eventos: readonly WorkEvent[];
  onFicheiros?: (files: WorkFile[]) => void;
};

type Loaded = { readonly key: string; readonly files: WorkFile[] };

function errorText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The files a task made: images as a gallery, other files as rows to preview, download or keep. */
export function FileList({
  api,
  sessionId,
  tarefa,
  versao,
  abrir = null,
  onAbrir,
  dimensoes = {},
  eventos,
  onFicheiros,
}: FileListProps) {
  const loadKey = `${sessionId}\n${tarefa ?? ""}\n${versao}`;
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [saved, setSaved] = useState<ReadonlySet<string>>(() => new Set());
  const [busy, setBusy] = useState<ReadonlySet<string>>(() => new Set());
  const [notice, setNotice] = useState("");
  const [open, setOpen] = useState<string | null>(abrir);
  const [askedOpen, setAskedOpen] = useState(abrir);
  if (askedOpen !== abrir) {
    setAskedOpen(abrir);
    setOpen(abrir);
  }

  useEffect(() => {
    let wanted = true;
    api.files(sessionId).then(
      (files) => {
        if (!wanted || !Array.isArray(files)) return;
        const read = files.map(readWorkFile).filter((file): file is WorkFile => file !== null);
        // Files the service did not tag with a task count as this task's, like untagged events.
        const kept =
          tarefa === undefined ? read : read.filter((file) => file.tarefa === null || file.tarefa === tarefa);
        setLoaded({ key: loadKey, files: kept });
      },
      () => undefined,
    );
    return () => {
      wanted = false;
    };
  }, [api, sessionId, tarefa, loadKey]);

  const files = useMemo(() => {
    const base = loaded?.files ?? [];
    const known = new Set(base.map((file) => file.id));
    const extra: WorkFile[] = [];
    for (const event of eventos) {
      if (event.tipo !== "ficheiro") continue;
      if (tarefa !== undefined && event.tarefa !== undefined && event.tarefa !== tarefa) continue;
      const file = fileFromEvent(event, sessionId);
      if (file === null || known.has(file.id)) continue;
      known.add(file.id);
      extra.push(file);
    }
    return [...base, ...extra].map((file) => (saved.has(file.id) ? { ...file, naBiblioteca: true } : file));
  }, [loaded, eventos, tarefa, sessionId, saved]);

  const reported = useRef<string>("");
  useEffect(() => {
    const signature = JSON.stringify(files.map((file) => [file.id, file.naBiblioteca]));
    if (signature === reported.current) return;
    reported.current = signature;
    onFicheiros?.(files);
  }, [files, onFicheiros]);

  const mark = (id: string, on: boolean) =>
    setBusy((was) => {
      const next = new Set(was);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  const download = async (file: WorkFile) => {
    mark(file.id, true);
    try {
      await downloadWorkFile(api.fileBlob, file);
    } catch {
      setNotice(fileLabels.downloadFailed(file.nome));
    } finally {
      mark(file.id, false);
    }
  };

  const save = async (file: WorkFile) => {
    if (!api.saveToLibrary) return;
    mark(file.id, true);
    try {
      await api.saveToLibrary(file.id);
      setSaved((was) => new Set(was).add(file.id));
      setNotice(fileLabels.savedNotice(file.nome));
    } catch (error) {
      setNotice(errorText(error, fileTexts.saveFailed));
    } finally {
      mark(file.id, false);
    }
  };

  const openFile = (id: string | null) => {
    setOpen(id);
    if (id === null) onAbrir?.(null);
  };

  if (files.length === 0) return null;
  const images = files.filter((file) => isPreviewImage(file.mime));
  const others = files.filter((file) => !isPreviewImage(file.mime));
  const opened = files.find((file) => file.id === open && canPreview(file)) ?? null;

  return (
    <section className="vn-work-files" aria-label={fileTexts.section}>
      {images.length > 0 ? (
        <ul
          className="vn-work-gallery"
          aria-label={images.length === 1 ? fileTexts.oneImage : fileLabels.images(images.length)}
          data-n={Math.min(images.length, 3)}
        >
          {images.map((file) => {
            const size =
              file.largura && file.altura ? { largura: file.largura, altura: file.altura } : dimensoes[file.id];
            return (
              <li key={file.id}>
                <button
                  type="button"
                  className="vn-work-gallery-item"
                  aria-label={fileLabels.fullScreen(file.nome)}
                  onClick={() => openFile(file.id)}
                >
                  <FileThumb
                    api={api}
                    path={file.previa.paginas[0] ?? file.url}
                    className="vn-work-gallery-image"
                    frameClassName="vn-work-gallery-frame"
                    style={size ? { aspectRatio: `${size.largura} / ${size.altura}` } : undefined}
                  />
                </button>
              </li>
            );
          })}
        </ul>
      ) : null}
      {others.length > 0 ? (
        <>
          <header>
            {fileTexts.head}
            <span>{others.length}</span>
          </header>
          <ul className="vn-work-docs">
            {others.map((file) => {
              const previewable = canPreview(file);
              const isBusy = busy.has(file.id);
              const thumb = file.previa.paginas[0];
              const icon = <FileTypeIcon mime={file.mime} className="vn-work-file-icon" />;
              return (
                <li key={file.id} className="vn-work-file">
                  {previewable ? (
                    <button
                      type="button"
                      className="vn-work-file-open"
                      aria-label={fileLabels.preview(file.nome)}
                      disabled={isBusy}
                      onClick={() => openFile(file.id)}
                    >
                      {thumb ? <FileThumb api={api} path={thumb} className="vn-work-file-thumb" /> : icon}
                    </button>
                  ) : (
                    <span className="vn-work-file-open">{icon}</span>
                  )}
                  <div className="vn-work-file-meta">
                    <strong title={file.nome}>{file.nome}</strong>
                    <small>
                      {`${fileTypeLabel(file.mime, file.nome)} · ${formatFileSize(file.tamanho)}`}
                      {file.origem === "sandbox" ? fileTexts.sandbox : ""}
                    </small>
                  </div>
                  <div className="vn-work-file-actions">
                    <button
                      type="button"
                      aria-label={fileLabels.download(file.nome)}
                      title={fileTexts.download}
                      disabled={isBusy}
                      onClick={() => void download(file)}
                    >
                      <Download size={16} aria-hidden="true" />
                    </button>
                    {previewable ? (
                      <button
                        type="button"
                        aria-label={fileLabels.preview(file.nome)}
                        title={fileTexts.preview}
                        disabled={isBusy}
                        onClick={() => openFile(file.id)}
                      >
                        <Eye size={16} aria-hidden="true" />
                      </button>
                    ) : null}
                    {api.saveToLibrary && librarySaveable(file.mime) ? (
                      <button
                        type="button"
                        aria-label={file.naBiblioteca ? fileLabels.saved(file.nome) : fileLabels.save(file.nome)}
                        title={file.naBiblioteca ? fileTexts.saved : fileTexts.save}
                        disabled={isBusy || file.naBiblioteca}
                        onClick={() => void save(file)}
                      >
                        {file.naBiblioteca ? (
                          <BookmarkCheck size={16} aria-hidden="true" />
                        ) : (
                          <BookmarkPlus size={16} aria-hidden="true" />
                        )}
                      </button>
                    ) : null}
                  </div>
                </li>
              );
            })}
          </ul>
        </>
      ) : null}
      {notice ? (
        <p className="vn-work-files-aviso" role="status">
          {notice}
        </p>
      ) : null}
      {opened ? (
        <FilePreview
          api={api}
          ficheiro={opened}
          onClose={() => openFile(null)}
          onDownload={() => void download(opened)}
        />
      ) : null}
    </section>
  );
}
