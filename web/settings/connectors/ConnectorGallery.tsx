import { CircleAlert, Link, LoaderCircle, Plus, Search, X } from "lucide-react";
import { useMemo, useRef } from "react";
import { ApiKeyDialog } from "./ApiKeyDialog";
import { CatalogueCard } from "./CatalogueCard";
import { CategoryChip } from "./CategoryChip";
import { ConnectedServerRow } from "./ConnectedServerRow";
import { ConnectorGrid } from "./ConnectorGrid";
import {
  catalogueView,
  connectedAddresses,
  nothingFoundText,
  normaliseAddress,
  sortServers,
  type CatalogueEntry,
} from "./connectorModel";
import type { ConnectorPlatform } from "./connectorPlatform";
import { connectorTexts } from "./connectorTexts";
import { CustomServerDialog } from "./CustomServerDialog";
import { useConnectorGallery } from "./useConnectorGallery";

/** The "Ligações" section: the connected servers, the catalogue to explore, and a server by its address. */
export function ConnectorGallery({ plataforma }: { plataforma: ConnectorPlatform }) {
  const gallery = useConnectorGallery(plataforma);
  const rootRef = useRef<HTMLDivElement>(null);
  const { servers, catalogue, texto, categoria, shown } = gallery;

  const view = useMemo(
    () => (catalogue ? catalogueView(catalogue, texto, categoria, shown) : null),
    [catalogue, texto, categoria, shown],
  );
  const connected = useMemo(() => connectedAddresses(servers ?? []), [servers]);
  const sorted = useMemo(() => sortServers(servers ?? []), [servers]);

  if (gallery.loadFailed) {
    return (
      <div className="vn-lig" data-definicao="mcp.catalogo">
        <div className="vn-lig-vazio" role="alert">
          <CircleAlert size={20} aria-hidden="true" />
          <p>{connectorTexts.loadFailed}</p>
          <button type="button" className="vn-lig-botao" onClick={gallery.retry}>
            {connectorTexts.retry}
          </button>
        </div>
      </div>
    );
  }
  if (!servers || !catalogue || !view) {
    return (
      <div className="vn-lig" data-definicao="mcp.catalogo">
        <div className="vn-lig-vazio" role="status" aria-live="polite">
          <LoaderCircle className="vn-def-roda" size={20} aria-hidden="true" />
          <span className="vn-sr-only">{connectorTexts.loading}</span>
        </div>
      </div>
    );
  }

  const card = (entry: CatalogueEntry, index: number) => (
    <CatalogueCard
      key={`${entry.id}-${index}`}
      entrada={entry}
      logo={plataforma.urlDe(entry.logo)}
      ligado={connected.has(normaliseAddress(entry.url))}
      aLigar={gallery.connecting === entry.id}
      onLigar={() => void gallery.connect(entry)}
    />
  );
  const nothing = view.highlights.length === 0 && view.paged.length === 0;
  // The card's button is disabled while the service is asked, so the key dialog opens with the focus on nothing.
  const keyEntry = gallery.keyRequest?.entrada;
  const cardButton = (entry: CatalogueEntry) =>
    Array.from(rootRef.current?.querySelectorAll<HTMLButtonElement>(".vn-lig-ligar") ?? []).find(
      (button) => button.getAttribute("aria-label") === connectorTexts.connectName(entry.titulo),
    );

  return (
    <div ref={rootRef} className="vn-lig" data-definicao="mcp.catalogo">
      {sorted.length > 0 ? (
        <section aria-labelledby="vn-lig-ligados">
          <h3 className="vn-lig-titulo" id="vn-lig-ligados">
            {connectorTexts.connected}
            <span className="vn-lig-conta">{sorted.length}</span>
          </h3>
          <ul className="vn-lig-lista">
            {sorted.map((server, index) => (
              <ConnectedServerRow
                key={`${server.id}-${index}`}
                server={server}
                logo={plataforma.urlDe(server.logo)}
                ocupado={gallery.busy === server.id}
                ferramentas={Object.hasOwn(gallery.tools, server.id) ? gallery.tools[server.id] : undefined}
                painelAberto={gallery.panel === server.id}
                onPainel={() => gallery.togglePanel(server.id)}
                onFecharPainel={gallery.closePanel}
                onInterruptor={(ligado) => void gallery.setEnabled(server.id, ligado)}
                onTestar={() => void gallery.test(server.id)}
                onRetirar={() => void gallery.remove(server)}
              />
            ))}
          </ul>
        </section>
      ) : null}

      <section className="vn-lig-explorar" aria-labelledby="vn-lig-explorar-titulo">
        <h3 className="vn-lig-titulo" id="vn-lig-explorar-titulo">
          {connectorTexts.explore}
          <span className="vn-lig-conta">{catalogue.length}</span>
        </h3>
        <label className="vn-lig-pesquisa">
          <Search size={16} aria-hidden="true" />
          <input
            type="search"
            value={texto}
            aria-label={connectorTexts.searchName}
            placeholder={connectorTexts.searchPlaceholder(catalogue.length)}
            spellCheck={false}
            autoComplete="off"
            onChange={(event) => gallery.setTexto(event.currentTarget.value)}
          />
          {texto !== "" ? (
            <button
              type="button"
              className="vn-lig-icone"
              aria-label={connectorTexts.clear}
              onClick={() => gallery.setTexto("")}
            >
              <X size={14} aria-hidden="true" />
            </button>
          ) : null}
        </label>
        <div className="vn-lig-chips" role="group" aria-label={connectorTexts.chipsName}>
          <CategoryChip ativo={categoria === null} onClick={() => gallery.setCategoria(null)}>
            {connectorTexts.all} <span>{view.allCount}</span>
          </CategoryChip>
          {view.chips.map((chip) => (
            <CategoryChip
              key={chip.id}
              ativo={categoria === chip.id}
              onClick={() => gallery.setCategoria(categoria === chip.id ? null : chip.id)}
            >
              {chip.label} <span>{chip.count}</span>
            </CategoryChip>
          ))}
        </div>
        {view.highlights.length > 0 ? (
          <>
            <h4 className="vn-lig-subtitulo">{connectorTexts.highlights}</h4>
            <ConnectorGrid>{view.highlights.map(card)}</ConnectorGrid>
            <h4 className="vn-lig-subtitulo">{connectorTexts.allServices}</h4>
          </>
        ) : null}
        {nothing ? (
          <div className="vn-lig-vazio">
            <p>{nothingFoundText(texto, categoria)}</p>
            <button type="button" className="vn-lig-botao" onClick={() => gallery.setCustomOpen(true)}>
              <Link size={14} aria-hidden="true" />
              {connectorTexts.byAddress}
            </button>
          </div>
        ) : view.paged.length > 0 ? (
          <ConnectorGrid>{view.paged.map(card)}</ConnectorGrid>
        ) : null}
        {view.remaining > 0 ? (
          <button type="button" className="vn-lig-mais" onClick={gallery.showMore}>
            {connectorTexts.showMore(view.remaining)}
          </button>
        ) : null}
        <button type="button" className="vn-lig-personalizado" onClick={() => gallery.setCustomOpen(true)}>
          <Plus size={18} aria-hidden="true" />
          <span>
            <strong>{connectorTexts.custom}</strong>
            <span>{connectorTexts.customLine}</span>
          </span>
        </button>
      </section>

      {gallery.keyRequest ? (
        <ApiKeyDialog
          pedido={gallery.keyRequest}
          logo={plataforma.urlDe(gallery.keyRequest.entrada.logo)}
          ocupado={gallery.connecting === gallery.keyRequest.entrada.id}
          onFechar={gallery.closeKeyRequest}
          fallbackFocus={() => (keyEntry ? cardButton(keyEntry) : null)}
          onLigar={(chave) => {
            if (gallery.keyRequest) void gallery.connect(gallery.keyRequest.entrada, chave);
          }}
        />
      ) : null}
      {gallery.customOpen ? (
        <CustomServerDialog
          plataforma={plataforma}
          onFechar={() => gallery.setCustomOpen(false)}
          onLigado={() => void gallery.refresh()}
        />
      ) : null}
    </div>
  );
}
