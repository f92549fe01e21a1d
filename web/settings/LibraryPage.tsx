import { Search } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { AppFrame, type AppFrameProps } from "../foundation";
import { deleteDocument, fetchDocuments } from "./libraryApi";
import { documentMatches, type LibraryDocument } from "./libraryDocuments";
import { LibraryPageItem } from "./LibraryPageItem";
import { libraryTexts } from "./libraryTexts";

export type LibraryPageProps = {
  serverUrl: string;
  token: string;
  onUnauthorized: () => void;
  onOpenConversation: (id: string) => void;
  shell: AppFrameProps["shell"];
};

/** How long a pressed delete button waits for its confirming second press. */
export const deleteArmMs = 3000;

/** The user's indexed documents: search, open the conversation a file came from, delete with a second press. */
export function LibraryPage({ serverUrl, token, onUnauthorized, onOpenConversation, shell }: LibraryPageProps) {
  const [documents, setDocuments] = useState<LibraryDocument[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [search, setSearch] = useState("");
  const [armedId, setArmedId] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<ReadonlySet<string>>(() => new Set());
  // Deletes outlive the page; their answers only change it while it is open.
  const open = useRef(true);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  useEffect(() => {
    const controller = new AbortController();
    void fetchDocuments(serverUrl, token, controller.signal).then((outcome) => {
      if (controller.signal.aborted) return;
      if (outcome.kind === "unauthorized") onUnauthorized();
      else if (outcome.kind === "failed") setError(libraryTexts.loadFailed);
      else setDocuments(outcome.value);
    });
    return () => controller.abort();
  }, [serverUrl, token, onUnauthorized]);

  useEffect(() => {
    if (armedId === null) return;
    const timer = setTimeout(() => setArmedId(null), deleteArmMs);
    return () => clearTimeout(timer);
  }, [armedId]);

  const remove = useCallback(
    async (id: string) => {
      setDeleting((current) => new Set(current).add(id));
      const outcome = await deleteDocument(serverUrl, token, id);
      if (!open.current) return;
      setDeleting((current) => {
        const next = new Set(current);
        next.delete(id);
        return next;
      });
      if (outcome.kind === "unauthorized") onUnauthorized();
      else if (outcome.kind === "failed") setError(libraryTexts.deleteFailed);
      else setDocuments((current) => current?.filter((document) => document.id !== id) ?? null);
    },
    [serverUrl, token, onUnauthorized],
  );

  const press = (id: string) => {
    // A document already on its way out cannot be armed again, so it is never deleted twice.
    if (deleting.has(id)) return;
    if (armedId === id) {
      setArmedId(null);
      void remove(id);
    } else {
      setArmedId(id);
    }
  };

  const visible = documents?.filter((document) => documentMatches(document, search)) ?? [];
  return (
    <AppFrame shell={shell} title={libraryTexts.title} subtitle={libraryTexts.subtitle}>
      <div className="vn-lib-toolbar">
        <label className="vn-lib-search">
          <Search size={16} aria-hidden="true" />
          <input
            type="search"
            aria-label={libraryTexts.searchLabel}
            placeholder={libraryTexts.searchPlaceholder}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </label>
        <span className="vn-lib-count">
          {documents ? `${String(visible.length)}${libraryTexts.countSuffix}` : libraryTexts.loading}
        </span>
      </div>
      {documents && documents.length > 0 && visible.length === 0 ? (
        <p className="vn-settings-muted vn-lib-note">{libraryTexts.noMatch}</p>
      ) : null}
      {error ? (
        <p className="vn-settings-pw-err vn-lib-note" role="alert">
          {error}
        </p>
      ) : null}
      {!documents && !error ? <p className="vn-settings-muted vn-lib-note">{libraryTexts.loading}</p> : null}
      {documents?.length === 0 ? <p className="vn-settings-muted vn-lib-note">{libraryTexts.empty}</p> : null}
      {visible.length > 0 ? (
        <ul className="vn-lib-list">
          {visible.map((document) => (
            <LibraryPageItem
              key={document.id}
              document={document}
              armed={armedId === document.id}
              deleting={deleting.has(document.id)}
              onOpenConversation={onOpenConversation}
              onDelete={press}
            />
          ))}
        </ul>
      ) : null}
    </AppFrame>
  );
}
