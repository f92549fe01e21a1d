import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage, type Attachment } from "../records";
import { uploadTempId } from "./attachmentType";
import { uploadFailedText, visionRefusedText } from "./composerTexts";
import { readAttachment } from "./readAttachment";
import { useLatest } from "../../foundation";

/** An upload in progress: its temporary id, the file's name, an image's local preview. */
export type PendingUpload = { id: string; nome: string; preview?: string };

export type Uploader = (file: File, conversationId?: string) => Promise<unknown>;

type Options = {
  upload: Uploader;
  conversationId: string | null | undefined;
  supportsVision: boolean;
  setError: (error: string | null) => void;
};

// A lost connection surfaces as the engine's English TypeError; the composer's own words stand in for it.
function uploadErrorText(error: unknown): string {
  if (error instanceof TypeError) return uploadFailedText;
  return errorMessage(error) || uploadFailedText;
}

/**
 * The composer's attachments: files are uploaded one after another as soon as they are picked; an image keeps a
 * local preview (an object URL, revoked when the attachment goes); a failure is reported and the next file is
 * still tried.
 */
export function useAttachmentUploads({ upload, conversationId, supportsVision, setError }: Options) {
  const [attachments, setAttachments] = useState<Attachment[]>([]);
  const [uploads, setUploads] = useState<PendingUpload[]>([]);
  const [previews, setPreviews] = useState<Record<string, string>>({});
  const latest = useLatest({ upload, conversationId, supportsVision, setError });
  const previewsRef = useLatest(previews);
  const mounted = useRef(true);
  // Uploading chips the user removed: their answers are dropped when they come.
  const dropped = useRef(new Set<string>());

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      // eslint-disable-next-line react-hooks/exhaustive-deps -- the previews at unmounting are the ones to free
      for (const url of Object.values(previewsRef.current)) URL.revokeObjectURL(url);
    };
  }, [previewsRef]);

  const addFiles = useCallback(
    async (files: readonly File[]) => {
      if (files.length === 0) return;
      latest.current.setError(null);
      for (const file of files) {
        const isImage = file.type.startsWith("image/");
        if (isImage && !latest.current.supportsVision) {
          latest.current.setError(visionRefusedText);
          continue;
        }
        const id = uploadTempId();
        const preview = isImage ? URL.createObjectURL(file) : undefined;
        setUploads((current) => [...current, preview ? { id, nome: file.name, preview } : { id, nome: file.name }]);
        try {
          const answer = readAttachment(await latest.current.upload(file, latest.current.conversationId || undefined));
          if (!answer) throw new Error(uploadFailedText);
          if (!mounted.current || dropped.current.has(id)) {
            if (preview) URL.revokeObjectURL(preview);
            continue;
          }
          if (preview) setPreviews((current) => ({ ...current, [answer.id]: preview }));
          setAttachments((current) => [...current, answer]);
        } catch (failure) {
          if (preview) URL.revokeObjectURL(preview);
          if (mounted.current && !dropped.current.has(id)) latest.current.setError(uploadErrorText(failure));
        } finally {
          dropped.current.delete(id);
          if (mounted.current) setUploads((current) => current.filter((entry) => entry.id !== id));
        }
      }
    },
    [latest],
  );

  const forgetPreviews = useCallback(
    (ids: ReadonlySet<string>) => {
      const gone = Object.entries(previewsRef.current).filter(([id]) => ids.has(id));
      if (gone.length === 0) return;
      for (const [, url] of gone) URL.revokeObjectURL(url);
      setPreviews((current) => Object.fromEntries(Object.entries(current).filter(([id]) => !ids.has(id))));
    },
    [previewsRef],
  );

  /** Removes attachments (after a send, or the user's remove button), revoking their previews. */
  const removeAttachments = useCallback(
    (ids: ReadonlySet<string>) => {
      forgetPreviews(ids);
      setAttachments((current) => current.filter((attachment) => !ids.has(attachment.id)));
    },
    [forgetPreviews],
  );

  /** Stops showing an upload in progress; its answer will be dropped. */
  const cancelUpload = useCallback((id: string) => {
    dropped.current.add(id);
    setUploads((current) => current.filter((entry) => entry.id !== id));
  }, []);

  return {
    attachments,
    setAttachments,
    uploads,
    previews,
    uploading: uploads.length > 0,
    addFiles,
    removeAttachments,
    cancelUpload,
  };
}
