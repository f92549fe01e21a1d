import { Check, Copy, Link, Loader2, Share2, Unlink } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { runOptimistic, toast, usePlatform, usePopover, useTransport } from "../../foundation";
import { readShareUrl } from "./readRecords";

export const createShareFailedText = "Não foi possível criar o link de partilha.";
export const revokeShareFailedText = "O link NÃO foi desativado — a conversa continua acessível. Tenta de novo.";
const copiedMs = 1500;

/** The header's share button and its pop-over: the public read-only link of the conversation. */
export function SharePopover({ conversationId }: { conversationId: string }) {
  const transport = useTransport();
  const platform = usePlatform();
  const [open, setOpen] = useState(false);
  const [url, setUrl] = useState<string | null>(null);
  const [loading, setLoading] = useState(false);
  const [creating, setCreating] = useState(false);
  const [copied, setCopied] = useState(false);
  // Numbers each opening; an answer for an earlier one (or for a closed pop-over) changes nothing.
  const opening = useRef(0);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const close = useCallback(() => {
    opening.current += 1;
    setOpen(false);
  }, []);
  // A link created or revoked replaces the control pressed: the focus stays in the pop-over.
  const popover = usePopover({ open, onClose: close, content: `${loading}:${creating}:${url}` });

  useEffect(() => {
    if (!open) return;
    const number = ++opening.current;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- every opening loads the share state afresh
    setLoading(true);
    transport.conversations.getShare(conversationId).then(
      (answer) => {
        if (opening.current !== number) return;
        setUrl(readShareUrl(answer));
        setLoading(false);
      },
      () => {
        if (opening.current === number) setLoading(false);
      },
    );
  }, [open, conversationId, transport]);

  useEffect(
    () => () => {
      opening.current += 1;
      clearTimeout(copiedTimer.current);
    },
    [],
  );

  const create = () => {
    const number = opening.current;
    setCreating(true);
    transport.conversations.createShare(conversationId).then(
      (answer) => {
        if (opening.current !== number) return;
        setCreating(false);
        const created = readShareUrl(answer);
        if (created === null) toast.error(createShareFailedText);
        else setUrl(created);
      },
      () => {
        if (opening.current === number) setCreating(false);
        toast.error(createShareFailedText);
      },
    );
  };

  const revoke = (link: string) => {
    const number = opening.current;
    setUrl(null);
    void runOptimistic(
      () => {
        if (opening.current === number) setUrl(link);
      },
      () => transport.conversations.revokeShare(conversationId),
      revokeShareFailedText,
    );
  };

  const copy = (link: string) => {
    platform.copyText(link).then(
      () => {
        setCopied(true);
        clearTimeout(copiedTimer.current);
        copiedTimer.current = setTimeout(() => setCopied(false), copiedMs);
      },
      () => undefined,
    );
  };

  return (
    <div className="vn-export">
      <button
        {...popover.triggerProps}
        type="button"
        className="vn-export-btn"
        title="Partilhar conversa"
        onClick={() => (open ? close() : setOpen(true))}
      >
        <Share2 size={16} aria-hidden="true" />
        <span className="vn-sr-only">Partilhar</span>
      </button>
      {open ? (
        <div {...popover.popoverProps} className="vn-share-pop" aria-label="Partilhar conversa">
          <div className="vn-share-title">Partilhar conversa</div>
          {loading ? (
            <p className="vn-share-sub">
              <Loader2 size={14} className="animate-spin" aria-hidden="true" /> Um momento…
            </p>
          ) : url !== null ? (
            <>
              <p className="vn-share-sub">Quem tiver o link pode ler esta conversa (sem editar).</p>
              <div className="vn-share-url">{url}</div>
              <div className="vn-share-actions">
                <button type="button" className="vn-share-primary" onClick={() => copy(url)}>
                  {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
                  {copied ? "Copiado!" : "Copiar link"}
                </button>
                <button type="button" className="vn-share-danger" onClick={() => revoke(url)}>
                  <Unlink size={14} aria-hidden="true" /> Revogar
                </button>
              </div>
            </>
          ) : (
            <>
              <p className="vn-share-sub">Cria um link público, só de leitura, desta conversa.</p>
              <div className="vn-share-actions">
                <button type="button" className="vn-share-primary" disabled={creating} onClick={create}>
                  {creating ? (
                    <Loader2 size={14} className="animate-spin" aria-hidden="true" />
                  ) : (
                    <Link size={14} aria-hidden="true" />
                  )}{" "}
                  Criar link
                </button>
              </div>
            </>
          )}
        </div>
      ) : null}
    </div>
  );
}
