// Test page of the task view's style check: `WorkTaskView` over a fake service, a running task, a finished one
// with its result actions, and one that stopped part-way with a calm note.

import { createRoot } from "react-dom/client";
import { TransportContext, type ApiClient } from "../../../../../web/foundation";
import { WorkTaskView } from "../../../../../web/work/view/WorkTaskView";

declare global {
  interface Window {
    taskViewReady: boolean;
  }
}

const tasks: Record<string, unknown> = {
  "t-run": { id: "t-run", status: "running", goal: "Procurar voos", steps: ["Abrir o site", "Ler os horários"] },
  "t-done": { id: "t-done", status: "done", goal: "Resumir", result: "## Resumo\n\nTudo feito." },
  "t-part": {
    id: "t-part",
    status: "error",
    goal: "Descarregar faturas",
    result: "Descarreguei duas de três.",
    error: "Parei: a terceira fatura não abriu.",
  },
};

// Only what the views read: a task read, and a decision that changes nothing.
const fake = {
  work: { read: async (id: string) => tasks[id] ?? null, decide: async () => undefined },
  conversations: {},
} as unknown as ApiClient;

function Page() {
  return (
    <TransportContext.Provider value={fake}>
      <div style={{ maxWidth: 760, margin: "24px auto", display: "grid", gap: 32 }}>
        {Object.keys(tasks).map((id) => (
          <div key={id} id={id}>
            <WorkTaskView id={id} fallback="A carregar a tarefa." />
          </div>
        ))}
      </div>
    </TransportContext.Provider>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelectorAll(".vn-work-status").length === 3) window.taskViewReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
