// Test page of the connector gallery's and the task panels' style check: the real settings dialog, open on the
// section of the query key `section`, over a fake service that answers at once.

import { createRoot } from "react-dom/client";
import { SettingsDialog } from "../../../../../web/settings/SettingsDialog";

declare global {
  interface Window {
    settingsReady: boolean;
  }
}

const tools = [
  { name: "procurar", description: "Procura." },
  { name: "criar_nota", description: "Cria uma nota." },
];

const answers: Record<string, unknown> = {
  "GET /api/settings": {
    settings: { aboutUser: "", customInstructions: "", memoryEnabled: true, responseStyle: "normal" },
  },
  "GET /api/usage?period=month": { summary: { inputTokens: 1200, outputTokens: 340, costUsd: 1.25 } },
  "GET /api/account/connections": { providers: [{ provider: "google", connected: true }] },
  "GET /api/models": { models: [] },
  "GET /api/mcp": {
    servers: [
      { id: "notas", name: "notas", titulo: "Notas", url: "https://notas.exemplo/mcp", enabled: true, lastTools: 2 },
      { id: "forja", name: "forja", titulo: "Forja", url: "https://forja.exemplo/mcp", enabled: false },
      {
        id: "quadros",
        name: "quadros",
        titulo: "Quadros",
        url: "https://quadros.exemplo/mcp",
        enabled: true,
        lastError: "Tempo esgotado.",
      },
    ],
  },
  "GET /api/mcp/catalogo": {
    itens: [
      ["notas", "Notas", "conhecimento", "chave", true],
      ["calendario", "Calendário", "produtividade", "oauth", true],
      ["forja", "Forja", "programacao", "chave", false],
      ["metricas", "Métricas", "dados", "desconhecida", false],
      ["faturas", "Faturação", "financas", "nenhuma", false],
    ].map(([id, titulo, categoria, autenticacao, curado]) => ({
      id,
      titulo,
      descricao: `O serviço ${String(titulo)}, com uma descrição que pode ocupar duas linhas no cartão do catálogo.`,
      dominio: `${String(id)}.exemplo`,
      categoria,
      autenticacao,
      curado,
      url: `https://${String(id)}.exemplo/mcp`,
    })),
  },
  "POST /api/mcp/ligar": { estado: "precisa-de-chave", cabecalho: "X-Api-Key", dica: "Cria uma chave nas definições." },
  "POST /api/mcp/notas/test": { ok: true, tools, toolCount: 2 },
  "GET /api/work/preferences": {
    modoAprovacao: "manual",
    planoAntes: "perguntar",
    notificar: true,
    sites: [{ origem: "https://loja.exemplo" }],
    ferramentas: [{ servidor: "notas", servidorNome: "Notas", ferramenta: "criar_nota" }],
  },
  "GET /api/work/saved-sessions": {
    sessions: [
      {
        id: "s1",
        origin: "https://loja.exemplo",
        enabled: true,
        updatedAt: "2025-01-02T10:00:00Z",
        expiresAt: "2025-04-02T10:00:00Z",
        cookieCount: 3,
      },
    ],
  },
};

const base = "http://servico.test";
window.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
  const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
  const route = `${init?.method ?? "GET"} ${url.slice(base.length)}`;
  return Promise.resolve(route in answers ? Response.json(answers[route]) : new Response(null, { status: 404 }));
};

const section = new URLSearchParams(location.search).get("section") ?? "mcp";
const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <div className="vn-desktop-window">
      <SettingsDialog
        open
        section={section}
        onClose={() => undefined}
        serverUrl={base}
        token="token"
        user={{ name: "Ana Teste", email: "ana@exemplo.pt" }}
        hasPassword
        emailVerified
        onUnauthorized={() => undefined}
        onOpenWeb={() => undefined}
        onOpenConversation={() => undefined}
      />
    </div>,
  );
}
const ready = () => {
  const loaded = document.querySelector(".vn-preferences-dialog[open] .vn-preferences-content")?.textContent ?? "";
  if (!loaded.includes("A carregar")) window.settingsReady = true;
  else requestAnimationFrame(ready);
};
ready();
