// Test page of the work-mode pickers' style check: the chat and work switch, the approval picker, connector chips
// (allowed, not allowed, with a failed test) and the task templates.

import { createRoot } from "react-dom/client";
import { ApprovalModePicker } from "../../../../../web/work/pickers/ApprovalModePicker";
import { ConnectorChips } from "../../../../../web/work/pickers/ConnectorChips";
import { TaskTemplateChips } from "../../../../../web/work/pickers/TaskTemplateChips";
import { WorkModeToggle } from "../../../../../web/work/pickers/WorkModeToggle";

declare global {
  interface Window {
    pickersReady: boolean;
  }
}

const conectores = [
  { id: "cal", nome: "Calendário", ligado: true },
  { id: "mail", nome: "Correio", ligado: true, erro: "O token expirou." },
  { id: "drive", nome: "Drive", ligado: true },
];

function Page() {
  return (
    <div style={{ maxWidth: 760, margin: "24px auto", display: "grid", gap: 32 }}>
      <div id="toggle" className="vn-work-modes">
        <WorkModeToggle chatMode="work" onMode={() => undefined} />
      </div>
      <div id="approval">
        <ApprovalModePicker aprovacao="automatico" onAprovacao={() => undefined} />
      </div>
      <div id="chips">
        <ConnectorChips conectores={conectores} selecionados={["cal", "mail"]} onChange={() => undefined} />
      </div>
      <div id="templates">
        <TaskTemplateChips onEscolher={() => undefined} />
      </div>
    </div>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelector(".vn-work-modelos")) window.pickersReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
