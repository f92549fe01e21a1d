import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "../../foundation";
import { jsonOf } from "../settingsData";
import type { KeyRequest } from "./ApiKeyDialog";
import {
  catalogueStep,
  displayTitle,
  handoffPath,
  isSafeAuthorizeUrl,
  readCatalogue,
  readConnectResult,
  readServers,
  readTestResult,
  serverPath,
  type CatalogueEntry,
  type ConnectorTool,
  type McpServer,
} from "./connectorModel";
import type { ConnectorPlatform } from "./connectorPlatform";
import { connectorTexts } from "./connectorTexts";

export type ConnectorGalleryState = {
  servers: McpServer[] | null;
  catalogue: CatalogueEntry[] | null;
  loadFailed: boolean;
  retry: () => void;
  texto: string;
  setTexto: (texto: string) => void;
  categoria: string | null;
  setCategoria: (categoria: string | null) => void;
  shown: number;
  showMore: () => void;
  connecting: string | null;
  busy: string | null;
  keyRequest: KeyRequest | null;
  closeKeyRequest: () => void;
  customOpen: boolean;
  setCustomOpen: (open: boolean) => void;
  tools: Readonly<Record<string, readonly ConnectorTool[]>>;
  panel: string | null;
  togglePanel: (id: string) => void;
  closePanel: () => void;
  setEnabled: (id: string, enabled: boolean) => Promise<void>;
  test: (id: string) => Promise<void>;
  remove: (server: McpServer) => Promise<void>;
  connect: (entry: CatalogueEntry, chave?: string) => Promise<void>;
  refresh: () => Promise<void>;
};

const json = { "content-type": "application/json" };

/** The gallery's lists and every operation on them. Answers that come after the gallery is gone change nothing. */
export function useConnectorGallery(plataforma: ConnectorPlatform): ConnectorGalleryState {
  const [servers, setServers] = useState<McpServer[] | null>(null);
  const [catalogue, setCatalogue] = useState<CatalogueEntry[] | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [loads, setLoads] = useState(0);
  const [filter, setFilter] = useState<{ texto: string; categoria: string | null; shown: number }>({
    texto: "",
    categoria: null,
    shown: catalogueStep,
  });
  const [connecting, setConnecting] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const [keyRequest, setKeyRequest] = useState<KeyRequest | null>(null);
  const [customOpen, setCustomOpen] = useState(false);
  const [tools, setTools] = useState<Record<string, readonly ConnectorTool[]>>({});
  const [panel, setPanel] = useState<string | null>(null);

  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const { pedir, abrirNoSite } = plataforma;

  useEffect(() => {
    let wanted = true;
    const read = async (path: string) => {
      const response = await pedir(path);
      if (!response.ok) throw new Error(String(response.status));
      return jsonOf(response);
    };
    Promise.all([read("/api/mcp"), read("/api/mcp/catalogo")])
      .then(([serverAnswer, catalogueAnswer]) => {
        if (!wanted) return;
        const readList = readServers(serverAnswer);
        const readItems = readCatalogue(catalogueAnswer);
        if (!readList || !readItems) {
          setLoadFailed(true);
          return;
        }
        setServers(readList);
        setCatalogue(readItems);
      })
      .catch(() => {
        if (wanted) setLoadFailed(true);
      });
    return () => {
      wanted = false;
    };
  }, [pedir, loads]);

  const refresh = useCallback(async () => {
    try {
      const response = await pedir("/api/mcp");
      if (!response.ok) return;
      const list = readServers(await jsonOf(response));
      if (list && alive.current) setServers(list);
    } catch {
      // A refresh that fails keeps the list as it is.
    }
  }, [pedir]);

  // A connection finished on the web site shows up when the user comes back to the window.
  useEffect(() => {
    const onFocus = () => void refresh();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [refresh]);

  const retry = useCallback(() => {
    setLoadFailed(false);
    setLoads((value) => value + 1);
  }, []);

  const setEnabled = async (id: string, enabled: boolean) => {
    const flip = (value: boolean) =>
      setServers((list) => list?.map((server) => (server.id === id ? { ...server, enabled: value } : server)) ?? list);
    flip(enabled);
    let ok: boolean;
    try {
      const response = await pedir(serverPath(id), {
        method: "PATCH",
        headers: json,
        body: JSON.stringify({ enabled }),
      });
      ok = response.ok;
    } catch {
      ok = false;
    }
    if (ok || !alive.current) return;
    flip(!enabled);
    toast.error(connectorTexts.switchFailed);
  };

  const test = async (id: string) => {
    setBusy(id);
    let answer: unknown;
    try {
      const response = await pedir(serverPath(id, "/test"), { method: "POST" });
      answer = await jsonOf(response);
    } catch {
      if (!alive.current) return;
      toast.error(connectorTexts.noConnection);
      setBusy(null);
      return;
    }
    if (!alive.current) return;
    const result = readTestResult(answer);
    if (result.ok) {
      setTools((cache) => ({ ...cache, [id]: result.tools ?? [] }));
      toast.info(connectorTexts.working(result.toolCount ?? 0));
    } else {
      toast.error(result.error ?? connectorTexts.notResponding);
    }
    await refresh();
    setBusy(null);
  };

  const togglePanel = (id: string) => {
    if (panel === id) {
      setPanel(null);
      return;
    }
    setPanel(id);
    if (!Object.hasOwn(tools, id)) void test(id);
  };

  const remove = async (server: McpServer) => {
    setBusy(server.id);
    try {
      const response = await pedir(serverPath(server.id), { method: "DELETE" });
      if (!response.ok) throw new Error(String(response.status));
      if (!alive.current) return;
      setServers((list) => list?.filter((entry) => entry.id !== server.id) ?? list);
      toast.info(connectorTexts.removed(displayTitle(server)));
    } catch {
      if (alive.current) toast.error(connectorTexts.removeFailed);
    } finally {
      if (alive.current) setBusy(null);
    }
  };

  const connect = async (entry: CatalogueEntry, chave?: string) => {
    setConnecting(entry.id);
    try {
      const body: Record<string, string> = { id: entry.id };
      if (chave !== undefined) body.chave = chave;
      const response = await pedir("/api/mcp/ligar", { method: "POST", headers: json, body: JSON.stringify(body) });
      if (response.status === 403) {
        abrirNoSite(handoffPath(entry.id));
        return;
      }
      const result = readConnectResult(await jsonOf(response));
      if (!alive.current) return;
      switch (result.estado) {
        case null:
          toast.error(result.error ?? connectorTexts.connectFailed);
          break;
        case "ligado":
          setKeyRequest(null);
          toast.info(
            result.ferramentas !== undefined && result.ferramentas !== 0
              ? connectorTexts.connectedWithTools(entry.titulo, result.ferramentas)
              : connectorTexts.connectedPlain(entry.titulo),
          );
          await refresh();
          break;
        case "precisa-de-chave":
          setKeyRequest({ entrada: entry, cabecalho: result.cabecalho, dica: result.dica ?? entry.dicaDaChave });
          break;
        case "autorizar":
          // The address only proves the service's answer is sane; the authorisation itself runs on the web site.
          if (!isSafeAuthorizeUrl(result.authorizeUrl)) {
            toast.error(connectorTexts.unsafeAuthorize);
            break;
          }
          abrirNoSite(handoffPath(entry.id));
          break;
        case "autorizar-no-site":
          abrirNoSite(handoffPath(entry.id));
          break;
        case "erro":
          toast.error(result.mensagem !== "" ? result.mensagem : connectorTexts.connectFailed);
          break;
        case "outro":
          break;
      }
    } catch {
      if (alive.current) toast.error(connectorTexts.noConnection);
    } finally {
      if (alive.current) setConnecting(null);
    }
  };

  return {
    servers,
    catalogue,
    loadFailed,
    retry,
    texto: filter.texto,
    setTexto: (texto) => setFilter((current) => ({ ...current, texto, shown: catalogueStep })),
    categoria: filter.categoria,
    setCategoria: (categoria) => setFilter((current) => ({ ...current, categoria, shown: catalogueStep })),
    shown: filter.shown,
    showMore: () => setFilter((current) => ({ ...current, shown: current.shown + catalogueStep })),
    connecting,
    busy,
    keyRequest,
    closeKeyRequest: () => setKeyRequest(null),
    customOpen,
    setCustomOpen,
    tools,
    panel,
    togglePanel,
    closePanel: () => setPanel(null),
    setEnabled,
    test,
    remove,
    connect,
    refresh,
  };
}
