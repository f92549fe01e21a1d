import { useState } from "react";
import { safeSourceUrl } from "../markdown/urlCheck";
import type { CitationPart } from "../records";
import { DocumentMark, SourceIcon } from "./SourceIcon";
import { sourceDomain, splitSources } from "./sources";
import { ThreadModal } from "./ThreadModal";

function SourceRow({ citation }: { citation: CitationPart }) {
  const url = citation.url ?? "";
  const href = safeSourceUrl(url);
  const title = `[${citation.index}] ${citation.title}`;
  const main = (
    <span className="vn-src-row-main">
      <span className="vn-src-row-title">{title}</span>
      <span className="vn-src-row-domain">{sourceDomain(url)}</span>
      {citation.excerpt ? <span className="vn-src-row-excerpt">{citation.excerpt}</span> : null}
    </span>
  );
  // Only http and https addresses become links; anything else is shown as text.
  if (href === null) {
    return (
      <div className="vn-src-row">
        <SourceIcon url={undefined} size={16} />
        {main}
      </div>
    );
  }
  return (
    <a className="vn-src-row" href={href} target="_blank" rel="noopener noreferrer">
      <SourceIcon url={href} size={16} />
      {main}
    </a>
  );
}

function DocumentRow({ citation }: { citation: CitationPart }) {
  const page = typeof citation.page === "number" ? ` · p.${citation.page}` : "";
  return (
    <div className="vn-src-row vn-src-row-doc">
      <DocumentMark size={16} />
      <span className="vn-src-row-main">
        <span className="vn-src-row-title">{`[${citation.index}] ${citation.title}${page}`}</span>
        {citation.excerpt ? <span className="vn-src-row-excerpt">{citation.excerpt}</span> : null}
      </span>
    </div>
  );
}

/** The sources of an answer: a pill with the first sites' icons, opening the list of every source. */
export function SourcesPill({ citations }: { citations: readonly CitationPart[] }) {
  const [open, setOpen] = useState(false);
  if (citations.length === 0) return null;
  const { web, docs } = splitSources(citations);
  return (
    <>
      <button type="button" className="vn-src-pill" title="Ver todas as fontes" onClick={() => setOpen(true)}>
        <span className="vn-src-favs" aria-hidden="true">
          {web.length > 0 ? (
            web.slice(0, 3).map((citation) => (
              <span key={citation.chunkId} className="vn-src-fav">
                <SourceIcon url={citation.url} size={11} />
              </span>
            ))
          ) : (
            <span className="vn-src-fav vn-src-fav-doc">
              <DocumentMark size={11} />
            </span>
          )}
        </span>
        <span className="vn-src-pill-label">{`Fontes · ${citations.length}`}</span>
      </button>
      {open ? (
        <ThreadModal title="Fontes" onClose={() => setOpen(false)}>
          <div className="vn-modal-body">
            {web.map((citation) => (
              <SourceRow key={citation.chunkId} citation={citation} />
            ))}
            {docs.map((citation) => (
              <DocumentRow key={citation.chunkId} citation={citation} />
            ))}
          </div>
        </ThreadModal>
      ) : null}
    </>
  );
}
