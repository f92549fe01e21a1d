import { Layers, Loader2, Search, TriangleAlert } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { runOptimistic, toast, usePlatform, useTransport } from "../../foundation";
import { normalizeForSearch } from "../composer";
import { ModalClose, ModalFrame } from "../screen/ModalFrame";
import { useArmedConfirm } from "../screen/useArmedConfirm";
import { ArtifactRow } from "./ArtifactRow";
import { readArtifacts, type Artifact } from "./artifactRecords";

export type ArtifactsPanelProps = {
  onClose: () => void;
  /** Opens the artifact in the canvas. */
  onOpen: (artifact: Artifact) => void;
};

export const loadFailedText = "Não foi possível carregar os artefactos. Não significa que os tenhas perdido.";
const copyFailedText = "O browser não deixou copiar. Abre o artefacto e copia à mão.";
const renameFailedText = "Não foi possível mudar o nome.";
const deleteFailedText = "Não foi possível apagar o artefacto.";
/** The search field shows only for more than this many artifacts. */
const searchAbove = 4;
const copiedMs = 1500;

function matches(artifact: Artifact, query: string): boolean {
  return normalizeForSearch(`${artifact.title}\n${artifact.content}`).includes(query);
}

/** The artifacts saved on the service, in a dialog: search, open in the canvas, copy, rename and delete. */
export function ArtifactsPanel({ onClose, onOpen }: ArtifactsPanelProps) {
  const transport = useTransport();
  const platform = usePlatform();
  const [artifacts, setArtifacts] = useState<Artifact[] | null>(null);
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  const [query, setQuery] = useState("");
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const confirm = useArmedConfirm();
  // Numbers the loads, so that only the latest one's answer is shown; 0 once the panel has gone.
  const loadNumber = useRef(0);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const load = useCallback(() => {
    const number = ++loadNumber.current;
    setLoading(true);
    setFailed(false);
    transport.artifacts.list().then(
      (list) => {
        if (loadNumber.current !== number) return;
        setArtifacts(readArtifacts(list));
        setLoading(false);
      },
      () => {
        if (loadNumber.current !== number) return;
        setFailed(true);
        setLoading(false);
      },
    );
  }, [transport]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the first load starts when the panel opens
    load();
    return () => {
      loadNumber.current = 0;
      clearTimeout(copiedTimer.current);
    };
  }, [load]);

  const trimmed = normalizeForSearch(query.trim());
  const shown = useMemo(
    () => (artifacts ?? []).filter((artifact) => trimmed === "" || matches(artifact, trimmed)),
    [artifacts, trimmed],
  );

  const copy = (artifact: Artifact) => {
    platform.copyText(artifact.content).then(
      () => {
        setCopiedId(artifact.id);
        clearTimeout(copiedTimer.current);
        copiedTimer.current = setTimeout(() => setCopiedId(null), copiedMs);
      },
      () => toast.error(copyFailedText),
    );
  };

  const rename = (artifact: Artifact, title: string) => {
    const previous = artifact.title;
    const retitle = (from: string, to: string) =>
      setArtifacts(
        (list) =>
          list?.map((entry) => (entry.id === artifact.id && entry.title === from ? { ...entry, title: to } : entry)) ??
          null,
      );
    retitle(previous, title);
    void runOptimistic(
      () => retitle(title, previous),
      () => transport.artifacts.update(artifact.id, { title }),
      renameFailedText,
    );
  };

  const remove = (artifact: Artifact) => {
    const index = artifacts?.findIndex((entry) => entry.id === artifact.id) ?? -1;
    setArtifacts((list) => list?.filter((entry) => entry.id !== artifact.id) ?? null);
    void runOptimistic(
      () =>
        setArtifacts((list) => {
          if (!list || list.some((entry) => entry.id === artifact.id)) return list;
          const at = Math.min(Math.max(index, 0), list.length);
          return [...list.slice(0, at), artifact, ...list.slice(at)];
        }),
      () => transport.artifacts.remove(artifact.id),
      deleteFailedText,
    );
  };

  const count = artifacts?.length ?? 0;
  return (
    <ModalFrame label="Artefactos" className="vn-artifacts" onClose={onClose} escapeCloses={renamingId === null}>
      <div className="vn-gsearch-bar">
        <h2 className="vn-artifacts-heading">
          Artefactos
          {count > 0 ? <span className="vn-artifact-count">{count}</span> : null}
        </h2>
        {loading ? <Loader2 size={16} className="animate-spin" aria-label="A carregar" /> : null}
        <ModalClose onClose={onClose} />
      </div>
      {count > searchAbove ? (
        <label className="vn-artifact-search">
          <Search size={14} aria-hidden="true" />
          <input
            type="search"
            placeholder="Procurar no título ou no conteúdo…"
            aria-label="Procurar artefactos"
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
        </label>
      ) : null}
      <div className="vn-modal-body">
        {failed ? (
          <div className="vn-artifact-error" role="alert">
            <TriangleAlert size={16} aria-hidden="true" />
            <div>
              <p>{loadFailedText}</p>
              <button type="button" onClick={load}>
                Tentar de novo
              </button>
            </div>
          </div>
        ) : artifacts === null ? null : count === 0 ? (
          <div className="vn-artifact-empty">
            <span className="vn-artifact-empty-ic">
              <Layers size={20} aria-hidden="true" />
            </span>
            <strong>Ainda não há artefactos</strong>
            <span>
              Abre uma resposta longa no Canvas e carrega em Guardar. Fica aqui e em todos os teus dispositivos.
            </span>
          </div>
        ) : shown.length === 0 ? (
          <p className="vn-modal-empty">{`Nenhum artefacto com “${query}”.`}</p>
        ) : (
          <div className="vn-artifact-list">
            {shown.map((artifact) => (
              <ArtifactRow
                key={artifact.id}
                artifact={artifact}
                renaming={artifact.id === renamingId}
                copied={artifact.id === copiedId}
                deleteArmed={confirm.armed === artifact.id}
                onOpen={onOpen}
                onCopy={copy}
                onStartRename={setRenamingId}
                onRename={rename}
                onRenameEnd={() => setRenamingId(null)}
                onOpenConversation={(conversationId) => {
                  onClose();
                  platform.navigate(`/chat/${conversationId}`);
                }}
                onDelete={(target) => confirm.press(target.id, () => remove(target))}
              />
            ))}
          </div>
        )}
      </div>
    </ModalFrame>
  );
}
