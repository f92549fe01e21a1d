// The connector gallery's service: the catalogue, the user's connected servers, connecting (with a key, or through
// an authorisation finished on the web site), tests with their tools, custom servers. A control route sets the
// records and finishes a pending authorisation, as the web site would.

import { HttpError, sendEmpty, sendJson } from "../lib/http.mjs";

/** The key the stand-in takes for every catalogue entry that needs one. */
export const STANDIN_CONNECTOR_KEY = "chave-de-teste";

const seedCatalogue = [
  [
    "notas",
    "Notas da Equipa",
    "notas.exemplo",
    "conhecimento",
    "chave",
    true,
    "Páginas e bases de conhecimento da equipa.",
  ],
  [
    "calendario",
    "Calendário",
    "calendario.exemplo",
    "produtividade",
    "oauth",
    true,
    "Eventos, convites e disponibilidade.",
  ],
  ["docs/equipa", "Documentos partilhados", "docs.exemplo", "produtividade", "nenhuma", false, "Pastas e ficheiros."],
  ["git-forja", "Forja", "forja.exemplo", "programacao", "chave", false, "Repositórios, revisões e problemas."],
  ["quadros", "Quadros", "quadros.exemplo", "produtividade", "nenhuma", false, "Tarefas em colunas."],
  ["metricas", "Métricas", "metricas.exemplo", "dados", "desconhecida", false, "Painéis e consultas."],
  ["faturas", "Faturação", "faturas.exemplo", "financas", "oauth", false, "Faturas e recibos."],
  ["conversa", "Conversa", "conversa.exemplo", "comunicacao", "nenhuma", false, "Canais e mensagens."],
].map(([id, titulo, dominio, categoria, autenticacao, curado, descricao]) => ({
  id,
  titulo,
  descricao,
  dominio,
  categoria,
  autenticacao,
  curado,
  logo: `/marca/conectores/${id.replace("/", "-")}.png`,
  url: `https://${dominio}/mcp`,
  ...(autenticacao === "chave" ? { dicaDaChave: `Cria uma chave nas definições de ${titulo}.` } : {}),
}));

const toolsOf = (server) => [
  { name: "procurar", description: `Procura em ${server.name}.` },
  { name: "ler", description: "Lê um elemento pelo id." },
  { name: "criar", description: "Cria um elemento novo." },
];

/** The connector records of this store, made on first use. */
export function connectorsOf(store) {
  store.connectors ??= {
    catalogue: seedCatalogue.map((entry) => ({ ...entry })),
    servers: new Map([
      [
        "forja-antiga",
        {
          id: "forja-antiga",
          name: "forja-antiga",
          titulo: "Forja antiga",
          url: "https://forja-antiga.exemplo/mcp",
          enabled: false,
          lastTools: 2,
        },
      ],
    ]),
    /** Catalogue ids whose authorisation was started and waits for the web site. */
    pending: new Set(),
  };
  return store.connectors;
}

function object(body) {
  if (typeof body !== "object" || body === null || Array.isArray(body)) throw new HttpError(400, "Pedido inválido.");
  return body;
}

function connectEntry(connectors, entry) {
  const server = {
    id: entry.id,
    name: entry.id,
    titulo: entry.titulo,
    url: entry.url,
    enabled: true,
    logo: entry.logo,
    lastTools: 3,
  };
  connectors.servers.set(server.id, server);
  connectors.pending.delete(entry.id);
  return server;
}

function serverOf(connectors, id) {
  const server = connectors.servers.get(id);
  if (!server) throw new HttpError(404, "Serviço não encontrado.");
  return server;
}

function isHttpsOrLoopback(text) {
  try {
    const url = new URL(text);
    return (
      url.protocol === "https:" || (url.protocol === "http:" && /^(localhost|127\.\d+\.\d+\.\d+)$/.test(url.hostname))
    );
  } catch {
    return false;
  }
}

export function register(router) {
  router.add("GET", "/api/mcp", ({ res, store }) =>
    sendJson(res, 200, { servers: [...connectorsOf(store).servers.values()] }),
  );

  router.add("GET", "/api/mcp/catalogo", ({ res, store }) =>
    sendJson(res, 200, { itens: connectorsOf(store).catalogue }),
  );

  router.add("POST", "/api/mcp/ligar", ({ res, store, body }) => {
    const connectors = connectorsOf(store);
    const { id, chave } = object(body);
    const entry = connectors.catalogue.find((candidate) => candidate.id === id);
    if (!entry) throw new HttpError(404, "Este serviço não está no catálogo.");
    switch (entry.autenticacao) {
      case "chave":
        if (chave === undefined) return sendJson(res, 200, { estado: "precisa-de-chave", cabecalho: "X-Api-Key" });
        if (chave !== STANDIN_CONNECTOR_KEY) {
          return sendJson(res, 200, {
            estado: "precisa-de-chave",
            cabecalho: "X-Api-Key",
            dica: "Essa chave não foi aceite. Confirma que a copiaste toda.",
          });
        }
        return sendJson(res, 200, { estado: "ligado", ferramentas: connectEntry(connectors, entry).lastTools });
      case "oauth":
        connectors.pending.add(entry.id);
        return sendJson(res, 200, {
          estado: "autorizar",
          authorizeUrl: `https://${entry.dominio}/oauth/authorize?client=vadivari`,
        });
      case "desconhecida":
        connectors.pending.add(entry.id);
        return sendJson(res, 200, { estado: "autorizar-no-site" });
      default:
        return sendJson(res, 200, { estado: "ligado", ferramentas: connectEntry(connectors, entry).lastTools });
    }
  });

  router.add("POST", "/api/mcp", ({ res, store, body }) => {
    const connectors = connectorsOf(store);
    const { name, url, authValue } = object(body);
    if (typeof name !== "string" || !/^[a-z0-9-]{1,40}$/.test(name)) {
      throw new HttpError(400, "O nome só pode ter letras minúsculas, algarismos e hífenes.");
    }
    if (typeof url !== "string" || !isHttpsOrLoopback(url)) throw new HttpError(400, "O endereço tem de ser https.");
    if (authValue !== undefined && typeof authValue !== "string") throw new HttpError(400, "A chave tem de ser texto.");
    if ([...connectors.servers.values()].some((server) => server.name === name)) {
      throw new HttpError(409, "Já tens um serviço com esse nome.");
    }
    const server = { id: store.id("mcp-"), name, url, enabled: true };
    connectors.servers.set(server.id, server);
    sendJson(res, 201, { server });
  });

  router.add("PATCH", "/api/mcp/:id", ({ res, store, params, body }) => {
    const server = serverOf(connectorsOf(store), params.id);
    if (typeof object(body).enabled !== "boolean") throw new HttpError(400, "Indica se o serviço fica ligado.");
    server.enabled = body.enabled;
    sendEmpty(res);
  });

  router.add("POST", "/api/mcp/:id/test", ({ res, store, params }) => {
    const server = serverOf(connectorsOf(store), params.id);
    if (server.lastError !== undefined) return sendJson(res, 200, { ok: false, error: server.lastError });
    const tools = toolsOf(server);
    server.lastTools = tools.length;
    sendJson(res, 200, { ok: true, tools, toolCount: tools.length });
  });

  router.add("DELETE", "/api/mcp/:id", ({ res, store, params }) => {
    const connectors = connectorsOf(store);
    serverOf(connectors, params.id);
    connectors.servers.delete(params.id);
    sendEmpty(res);
  });

  // Tests replace the catalogue or the servers (a number makes that many generated entries), and finish an
  // authorisation as the web site would.
  router.add(
    "POST",
    "/__standin/connectors",
    ({ res, store, body }) => {
      const connectors = connectorsOf(store);
      const { catalogue, servers } = object(body);
      if (typeof catalogue === "number") {
        connectors.catalogue = Array.from({ length: catalogue }, (_, index) => ({
          id: `servico-${index}`,
          titulo: `Serviço ${index}`,
          dominio: `servico-${index}.exemplo`,
          categoria: seedCatalogue[index % seedCatalogue.length].categoria,
          autenticacao: "nenhuma",
          curado: index < 4,
          url: `https://servico-${index}.exemplo/mcp`,
        }));
      } else if (Array.isArray(catalogue)) connectors.catalogue = catalogue;
      if (Array.isArray(servers)) connectors.servers = new Map(servers.map((server) => [server.id, server]));
      sendEmpty(res);
    },
    { auth: false },
  );

  router.add(
    "POST",
    "/__standin/connectors/authorize",
    ({ res, store, body }) => {
      const connectors = connectorsOf(store);
      const { id } = object(body);
      if (!connectors.pending.has(id)) throw new HttpError(404, "Nenhuma autorização à espera para esse serviço.");
      const entry = connectors.catalogue.find((candidate) => candidate.id === id);
      sendJson(res, 200, { server: connectEntry(connectors, entry) });
    },
    { auth: false },
  );
}
