// Test page of the settings' style check: the real dialog, open, over a fake service that answers at once. The
// query key `section` picks the section shown first.

import { createRoot } from "react-dom/client";
import { SettingsDialog } from "../../../../../web/settings/SettingsDialog";

declare global {
  interface Window {
    settingsReady: boolean;
  }
}

const answers: Record<string, unknown> = {
  "/api/settings": {
    settings: { aboutUser: "Sou engenheira.", customInstructions: "", memoryEnabled: true, responseStyle: "normal" },
  },
  "/api/usage?period=month": { summary: { inputTokens: 1200, outputTokens: 340, costUsd: 1.25 } },
  "/api/account/connections": { providers: [{ provider: "google", connected: true }] },
  "/api/models": { models: [{ spec: "vorn/orvan-2", label: "Orvan 2" }] },
  "/api/memories": { memories: [{ id: "m1", text: "Trabalha em Lisboa." }] },
  "/api/seguranca": { ativo: true, fatores: [1], dispositivos: [] },
  "/api/seguranca/sessoes": { sessoes: [1], aparelhos: [], chaves: [], apps: [] },
  "/api/conversations?archived=true": { conversations: [{ id: "c1", title: "Plano de viagem" }] },
};

const base = "http://servico.test";
window.fetch = (input: RequestInfo | URL) => {
  const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
  const path = url.slice(base.length);
  return Promise.resolve(path in answers ? Response.json(answers[path]) : new Response(null, { status: 404 }));
};

const section = new URLSearchParams(location.search).get("section") ?? "general";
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
  if (document.querySelector(".vn-preferences-dialog[open] .vn-preferences-content")) window.settingsReady = true;
  else requestAnimationFrame(ready);
};
ready();
