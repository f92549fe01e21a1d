import { Loader2, MessageSquare, Search } from "lucide-react";
import { useState } from "react";
import { useTransport } from "../../foundation";
import { conversationTitle } from "../records";
import { ModalClose, ModalFrame } from "./ModalFrame";
import { useGlobalSearch } from "./useGlobalSearch";

export type GlobalSearchDialogProps = {
  /** The sidebar's filter text, the first query. */
  inicial: string;
  onClose: () => void;
  onOpen: (conversationId: string, messageId?: string) => void;
};

const placeholder = "Pesquisar em todas as conversas…";

/** The search of every conversation's title and messages. */
export function GlobalSearchDialog({ inicial, onClose, onOpen }: GlobalSearchDialogProps) {
  const transport = useTransport();
  const [query, setQuery] = useState(inicial);
  const { searchable, searching, answer } = useGlobalSearch(query, transport.conversations.searchAll);
  const hits = answer?.hits;
  const empty = hits !== undefined && hits.conversations.length === 0 && hits.messages.length === 0;

  return (
    <ModalFrame label="Pesquisar em tudo" className="vn-gsearch" onClose={onClose}>
      <div className="vn-gsearch-bar">
        <Search size={16} aria-hidden="true" />
        <input
          className="vn-gsearch-input"
          type="search"
          placeholder={placeholder}
          aria-label={placeholder}
          value={query}
          autoFocus
          onChange={(event) => setQuery(event.target.value)}
        />
        {searching ? <Loader2 size={16} className="animate-spin" aria-label="A pesquisar" role="status" /> : null}
        <ModalClose onClose={onClose} />
      </div>
      <div className="vn-modal-body">
        {!searchable ? (
          <p className="vn-modal-empty">Escreve para pesquisar nos títulos e no conteúdo.</p>
        ) : !hits ? null : empty ? (
          <p className="vn-modal-empty">{`Sem resultados para «${answer.query}».`}</p>
        ) : (
          <>
            {hits.conversations.length > 0 ? (
              <section aria-label="Conversas">
                <h3 className="vn-gsearch-label">Conversas</h3>
                {hits.conversations.map((hit) => (
                  <button key={hit.id} type="button" className="vn-gsearch-item" onClick={() => onOpen(hit.id)}>
                    <MessageSquare size={14} aria-hidden="true" />
                    <span className="vn-gsearch-title">{conversationTitle(hit.title)}</span>
                  </button>
                ))}
              </section>
            ) : null}
            {hits.messages.length > 0 ? (
              <section aria-label="Mensagens">
                <h3 className="vn-gsearch-label">Mensagens</h3>
                {hits.messages.map((hit) => (
                  <button
                    key={`${hit.conversationId}/${hit.id}`}
                    type="button"
                    className="vn-gsearch-item vn-gsearch-msg"
                    onClick={() => onOpen(hit.conversationId, hit.id)}
                  >
                    <span className="vn-gsearch-conv">{conversationTitle(hit.conversationTitle)}</span>
                    <span className="vn-gsearch-snippet">{hit.snippet}</span>
                  </button>
                ))}
              </section>
            ) : null}
          </>
        )}
      </div>
    </ModalFrame>
  );
}
