// Test page of the task view's style check: the real cards, a command output and the live browser view (fed by a
// fake live stream in which the user controls the browser) inside a task reply.

import { createRoot } from "react-dom/client";
import { ApprovalCard } from "../../../../../web/work/cards/ApprovalCard";
import { QuestionCard } from "../../../../../web/work/cards/QuestionCard";
import { StepDataView } from "../../../../../web/work/activity/StepDataView";
import { LiveBrowserView } from "../../../../../web/work/live/LiveBrowserView";
import type { LiveApi } from "../../../../../web/work/live/liveApi";
import { readPendingApproval } from "../../../../../web/work/taskValidators";

declare global {
  interface Window {
    workReady: boolean;
  }
}

// A 1x1 grey JPEG.
const JPEG =
  "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////////////////////////////////////////////////////////////////////////////////wgALCAABAAEBAREA/8QAFBABAAAAAAAAAAAAAAAAAAAAAP/aAAgBAQABPxA=";

const high = readPendingApproval({
  id: "p1",
  action: "click",
  text: "Apagar conta",
  site: "https://loja.pt/conta",
  risk: "high",
  riskReasons: ["Apaga a conta para sempre"],
  highlight: [0.1, 0.1, 0.5, 0.5],
});
const normal = readPendingApproval({ id: "p2", action: "click", label: "Comprar", site: "https://loja.pt/" });

const live: LiveApi = {
  connect: async function* () {
    yield { t: "estado", estado: { controlador: "utilizador", ate: Date.now() + 75_000 } };
    yield { t: "frame", jpeg: JPEG, w: 1280, h: 800, vw: 1280, vh: 800, tapado: true };
    await new Promise(() => undefined);
  },
  command: async () => ({}),
};

function Page() {
  return (
    <div className="vn-work-reply" id="reply" style={{ maxWidth: 760, margin: "24px auto" }}>
      {high ? (
        <div id="confirm-high">
          <ApprovalCard
            pending={high}
            screenshot={JPEG}
            busy={false}
            left={75}
            pausada={false}
            onDecide={() => undefined}
          />
        </div>
      ) : null}
      {normal ? (
        <div id="confirm">
          <ApprovalCard
            pending={normal}
            screenshot={null}
            busy={false}
            left={null}
            pausada={false}
            onDecide={() => undefined}
          />
        </div>
      ) : null}
      <div id="question">
        <QuestionCard
          pergunta={{ id: "q", texto: "Que cor?", opcoes: ["Azul"] }}
          busy={false}
          onResponder={async () => true}
        />
      </div>
      <div id="cmd">
        <StepDataView dados={{ tipo: "comando", comando: "ls -la", codigo: 2, saida: "erro", duracaoMs: 1250 }} />
      </div>
      <div id="live">
        <LiveBrowserView taskId="t1" api={live} />
      </div>
    </div>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelector(".vn-work-live-badge.is-user")) window.workReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
