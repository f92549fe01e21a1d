// Test page of the tasks dialog's style check: `WorkTasksPanel` over a fake service with sessions in each state
// the stylesheet marks, a next page, schedules (so the tabs show) and an audit log.

import { createRoot } from "react-dom/client";
import { TransportContext, type ApiClient } from "../../../../../web/foundation";
import { WorkTasksPanel } from "../../../../../web/work/tasks/WorkTasksPanel";

declare global {
  interface Window {
    tasksPanelReady: boolean;
  }
}

const at = new Date(Date.now() - 5 * 60_000).toISOString();
const sessions = [
  { id: "s-approval", titulo: "Pagar a fatura da luz", estado: "approval", motivo: "aprovacao", execucoes: 1 },
  { id: "s-running", titulo: "Comparar voos para Madrid", estado: "running", execucoes: 1 },
  { id: "s-done", titulo: "Resumir as notícias do dia", estado: "done", execucoes: 3 },
  { id: "s-stopped", titulo: "Sem conversa", estado: "stopped", execucoes: 1, conversationId: null },
].map((session) => ({ conversationId: `c-${session.id}`, atualizadaEm: at, ...session }));

const fake = {
  work: {
    sessions: async () => ({ sessoes: sessions, nextCursor: "20" }),
    audit: async () => [
      { kind: "decision", at, decision: "approve", by: "utilizador", action: "click", text: "Pagar" },
    ],
    agendamentos: { listar: async () => ({ agendamentos: [], limites: { max: 10, intervaloMinimoMin: 60 } }) },
  },
} as unknown as ApiClient;

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <TransportContext.Provider value={fake}>
      <WorkTasksPanel onClose={() => undefined} onOpen={() => undefined} />
    </TransportContext.Provider>,
  );
  const wait = () => {
    if (document.querySelectorAll(".vn-work-tasks-list > li").length === sessions.length) window.tasksPanelReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
