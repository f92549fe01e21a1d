// Test page of the task browser's style check: the floating approval card (normal risk) and the panel with its
// inline, high-risk card, a goal, steps and a result, each fed by a fixed provider state.

import { createRoot } from "react-dom/client";
import type { BrowserApproval } from "../../../../../web/taskbrowser/browserApproval";
import { TaskBrowserApprovalCard } from "../../../../../web/taskbrowser/TaskBrowserApprovalCard";
import { TaskBrowserContext, type TaskBrowserState } from "../../../../../web/taskbrowser/taskBrowserContext";
import { TaskBrowserPanel } from "../../../../../web/taskbrowser/TaskBrowserPanel";

declare global {
  interface Window {
    taskBrowserReady: boolean;
  }
}

const normal: BrowserApproval = {
  action: "fill",
  site: "https://loja.example/encomenda",
  targetOrigin: "https://loja.example",
  crossOrigin: false,
  text: "",
  name: "Nome",
  mismatch: false,
  href: "",
  method: "",
  submit: false,
  value: "Ana\n  Lopes",
  form: null,
  reason: "Preenche o nome da entrega.",
  risk: "normal",
  riskReasons: [],
};

const high: BrowserApproval = {
  ...normal,
  action: "click",
  text: "Pagar",
  name: "Confirmar",
  mismatch: true,
  href: "https://pagamentos.example/pagar",
  method: "post",
  submit: true,
  crossOrigin: true,
  targetOrigin: "https://pagamentos.example",
  value: "",
  form: { action: "https://pagamentos.example/pagar", fields: [{ label: "Nome", value: "Ana" }] },
  risk: "high",
  riskReasons: ["Envia um formulário (POST).", "Abre outro site: https://pagamentos.example."],
};

const state = (approval: BrowserApproval | null, extra: Partial<TaskBrowserState> = {}): TaskBrowserState => ({
  approval,
  decide: () => undefined,
  status: "running",
  goal: "Encomenda em https://loja.example/encomenda",
  brand: "orvan",
  setBrand: () => undefined,
  result: "",
  error: "",
  steps: [],
  start: () => undefined,
  stop: () => undefined,
  ...extra,
});

const shell = {
  activePath: "/code",
  user: { name: null, email: "" },
  onNavigate: () => undefined,
  onSignOut: () => undefined,
};

function Page() {
  return (
    <>
      <div id="panel" style={{ width: 420, height: 860 }}>
        <TaskBrowserContext.Provider
          value={state(high, {
            steps: [{ id: "1", label: "Ler página", status: "done" }],
            result: "A encomenda ficou feita. [loja.example](https://loja.example/ok) (loja.example)",
          })}
        >
          <TaskBrowserPanel shell={shell} embedded onClose={() => undefined} />
        </TaskBrowserContext.Provider>
      </div>
      <div id="floating">
        <TaskBrowserContext.Provider value={state(normal)}>
          <TaskBrowserApprovalCard />
        </TaskBrowserContext.Provider>
      </div>
    </>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelector("#floating .vn-work-approval-card") && document.querySelector(".vn-work-result"))
      window.taskBrowserReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
