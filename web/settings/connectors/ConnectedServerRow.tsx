import { ChevronDown, LoaderCircle, TriangleAlert } from "lucide-react";
import type { KeyboardEvent } from "react";
import { displayTitle, type ConnectorTool, type McpServer } from "./connectorModel";
import { connectorTexts } from "./connectorTexts";
import { ConnectorLogo } from "./ConnectorLogo";
import { ConnectorMenu } from "./ConnectorMenu";

export type ConnectedServerRowProps = {
  server: McpServer;
  logo: string | undefined;
  ocupado: boolean;
  ferramentas: readonly ConnectorTool[] | undefined;
  painelAberto: boolean;
  onPainel: () => void;
  onFecharPainel: () => void;
  onInterruptor: (ligado: boolean) => void;
  onTestar: () => void;
  onRetirar: () => void;
};

/** One connected server: its state line, switch and menu, and its tools panel while open. */
export function ConnectedServerRow({
  server,
  logo,
  ocupado,
  ferramentas,
  painelAberto,
  onPainel,
  onFecharPainel,
  onInterruptor,
  onTestar,
  onRetirar,
}: ConnectedServerRowProps) {
  const titulo = displayTitle(server);
  let estado;
  if (server.lastError !== undefined) {
    estado = (
      <p className="vn-lig-erro" title={server.lastError}>
        <TriangleAlert size={13} aria-hidden="true" />
        {connectorTexts.notAnswering}
      </p>
    );
  } else if (!server.enabled && (server.lastTools === undefined || server.lastTools === 0)) {
    estado = <p className="vn-lig-sub">{connectorTexts.awaitingAuth}</p>;
  } else {
    estado = (
      <button type="button" className="vn-lig-sub vn-lig-ferramentas" aria-expanded={painelAberto} onClick={onPainel}>
        {server.lastTools !== undefined ? connectorTexts.tools(server.lastTools) : connectorTexts.seeTools}
        <ChevronDown size={13} aria-hidden="true" data-aberto={painelAberto ? "" : undefined} />
      </button>
    );
  }

  // Escape inside the row closes its open tools panel, and only that.
  const onKeyDown = (event: KeyboardEvent<HTMLLIElement>) => {
    if (event.key !== "Escape" || !painelAberto) return;
    event.preventDefault();
    event.stopPropagation();
    onFecharPainel();
  };

  return (
    <li className="vn-lig-ligado" data-desligado={server.enabled ? undefined : ""} onKeyDown={onKeyDown}>
      <div className="vn-lig-ligado-linha">
        <ConnectorLogo src={logo} titulo={titulo} tamanho={36} />
        <div className="vn-lig-texto">
          <p className="vn-lig-nome">{titulo}</p>
          {estado}
        </div>
        {ocupado ? <LoaderCircle className="vn-def-roda" size={16} aria-hidden="true" /> : null}
        <label
          className="vn-lig-interruptor"
          title={server.enabled ? connectorTexts.switchOn : connectorTexts.switchOff}
        >
          <input
            type="checkbox"
            checked={server.enabled}
            aria-label={connectorTexts.switchName(titulo, server.enabled)}
            onChange={(event) => onInterruptor(event.currentTarget.checked)}
          />
          <span />
        </label>
        <ConnectorMenu titulo={titulo} onTestar={onTestar} onRetirar={onRetirar} />
      </div>
      {painelAberto ? (
        <div className="vn-lig-tools">
          {ferramentas === undefined ? (
            <LoaderCircle className="vn-def-roda" size={16} aria-hidden="true" />
          ) : ferramentas.length === 0 ? (
            <p className="vn-lig-sub">{connectorTexts.noTools}</p>
          ) : (
            ferramentas.map((tool, index) => (
              <span key={`${tool.name}-${index}`} className="vn-lig-tool" title={tool.description}>
                {tool.name}
              </span>
            ))
          )}
        </div>
      ) : null}
    </li>
  );
}
