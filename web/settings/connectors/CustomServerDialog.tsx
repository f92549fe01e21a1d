import { LoaderCircle } from "lucide-react";
import { useState, type SyntheticEvent } from "react";
import { toast } from "../../foundation";
import { jsonOf } from "../settingsData";
import { readServers, serverPath, customServerName } from "./connectorModel";
import type { ConnectorPlatform } from "./connectorPlatform";
import { connectorTexts } from "./connectorTexts";
import { ConnectorModal } from "./ConnectorModal";

/** Connects a server outside the catalogue by its address. */
export function CustomServerDialog({
  plataforma,
  onFechar,
  onLigado,
}: {
  plataforma: ConnectorPlatform;
  onFechar: () => void;
  onLigado: () => void;
}) {
  const [nome, setNome] = useState("");
  const [endereco, setEndereco] = useState("");
  const [chave, setChave] = useState("");
  const [ocupado, setOcupado] = useState(false);
  const [erro, setErro] = useState("");

  const submit = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (ocupado || nome.trim() === "" || endereco.trim() === "") return;
    setErro("");
    setOcupado(true);
    try {
      const body: Record<string, string> = { name: nome.trim(), url: endereco.trim() };
      if (chave.trim() !== "") body.authValue = chave.trim();
      const response = await plataforma.pedir("/api/mcp", {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
      if (response.status === 403) {
        plataforma.abrirNoSite("/settings#mcp");
        return;
      }
      const answer = await jsonOf(response);
      const server = readServers({ servers: [(answer as { server?: unknown } | null)?.server] })?.[0];
      if (!response.ok || !server) {
        const error = (answer as { error?: unknown } | null)?.error;
        setErro(typeof error === "string" && error !== "" ? error : connectorTexts.customFailed);
        return;
      }
      try {
        await plataforma.pedir(serverPath(server.id, "/test"), { method: "POST" });
      } catch {
        // The first test only fills the tool count; its outcome does not matter here.
      }
      toast.info(connectorTexts.connectedPlain(nome.trim()));
      onLigado();
      onFechar();
    } catch {
      setErro(connectorTexts.noConnection);
    } finally {
      setOcupado(false);
    }
  };

  return (
    <ConnectorModal titulo={connectorTexts.customTitle} onFechar={onFechar}>
      <form className="vn-lig-form" onSubmit={(event) => void submit(event)}>
        <p>{connectorTexts.customText}</p>
        <label className="vn-lig-campo">
          <span>{connectorTexts.customName}</span>
          <input
            type="text"
            required
            maxLength={40}
            value={nome}
            placeholder={connectorTexts.customNamePlaceholder}
            autoComplete="off"
            spellCheck={false}
            autoFocus
            onChange={(event) => setNome(customServerName(event.currentTarget.value))}
          />
        </label>
        <label className="vn-lig-campo">
          <span>{connectorTexts.customAddress}</span>
          <input
            type="url"
            required
            value={endereco}
            placeholder={connectorTexts.customAddressPlaceholder}
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => setEndereco(event.currentTarget.value)}
          />
        </label>
        <label className="vn-lig-campo">
          <span>{connectorTexts.customKey}</span>
          <input
            type="password"
            value={chave}
            autoComplete="off"
            placeholder={connectorTexts.customKeyPlaceholder}
            onChange={(event) => setChave(event.currentTarget.value)}
          />
        </label>
        {erro !== "" ? (
          <p className="vn-lig-erro" role="alert">
            {erro}
          </p>
        ) : null}
        <div className="vn-lig-acoes">
          <button type="button" className="vn-lig-botao" onClick={onFechar}>
            {connectorTexts.cancel}
          </button>
          <button
            type="submit"
            className="vn-lig-ligar"
            disabled={ocupado || nome.trim() === "" || endereco.trim() === ""}
          >
            {ocupado ? <LoaderCircle className="vn-def-roda" size={14} aria-hidden="true" /> : null}
            {connectorTexts.connect}
          </button>
        </div>
      </form>
    </ConnectorModal>
  );
}
