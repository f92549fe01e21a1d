// Test page of the coding workspace's style check: the real transcript parts, composer, review pane with an
// approval and its diff, inside the workspace's own frame.

import { createRef } from "react";
import { createRoot } from "react-dom/client";
import type { CodeItem } from "../../../../../web/code/codeSessions";
import { CodeComposer } from "../../../../../web/code/screen/CodeComposer";
import { CodeItemView } from "../../../../../web/code/screen/CodeItemView";
import { CodeReviewPane } from "../../../../../web/code/screen/CodeReviewPane";
import { DiffView } from "../../../../../web/code/screen/DiffView";
import { ToolSteps } from "../../../../../web/code/screen/ToolSteps";

declare global {
  interface Window {
    codeReady: boolean;
  }
}

const noop = () => undefined;
const change: Extract<CodeItem, { kind: "mudanca" }> = {
  kind: "mudanca",
  id: "mud_1",
  caminho: "src/app.ts",
  antes: "a\nb\nc\n",
  depois: "a\nq\nc\n",
  revertida: false,
  turno: 1,
};
const items: CodeItem[] = [
  { kind: "user", text: "Corrige o erro." },
  { kind: "assistant", text: "Vou ler o ficheiro." },
  {
    kind: "plan",
    todos: [
      { content: "ler", status: "completed" },
      { content: "corrigir", status: "in_progress" },
      { content: "testar", status: "pending" },
    ],
  },
  change,
  { kind: "error", text: "A tarefa falhou." },
];

function Page() {
  return (
    <div className="vn-code vn-code-workspace has-review" id="workspace" style={{ height: 700 }}>
      <section className="vn-code-conversation" aria-label="Conversa de programação">
        <div className="vn-code-main">
          <div className="vn-code-thread" id="thread">
            {items.map((item, i) => (
              <CodeItemView key={i} item={item} running={false} onUndo={noop} onStopAgent={noop} />
            ))}
            <div id="steps-failed">
              <ToolSteps
                steps={[
                  { kind: "tool", label: "ler a.ts", ok: true },
                  { kind: "tool", label: "$ npm test", ok: false },
                ]}
              />
            </div>
            <div id="diff">
              <DiffView caminho="src/app.ts" antes={change.antes} depois={change.depois} />
            </div>
          </div>
        </div>
        <div className="vn-code-composer-wrap" id="composer">
          <CodeComposer
            inputRef={createRef()}
            draft="olá"
            onDraft={noop}
            folderName="proj"
            running
            pending={false}
            autoEdits
            onAutoEdits={noop}
            subAgents="2"
            onSubAgents={noop}
            brand="orvan"
            onBrand={noop}
            effort="medium"
            onEffort={noop}
            onSend={noop}
            onStop={noop}
            onChooseFolder={noop}
          />
        </div>
      </section>
      <CodeReviewPane
        pending={{
          id: "ap_1",
          localOnly: false,
          request: {
            kind: "edit",
            summary: "Editar src/app.ts",
            patch: { caminho: "src/app.ts", antes: change.antes, depois: change.depois },
          },
        }}
        changes={[change]}
        selected={null}
        busy={false}
        folder="/home/ana/proj"
        folderName="proj"
        connected={false}
        onAnswer={noop}
        onSelect={noop}
        onUndo={noop}
        onClose={noop}
      />
    </div>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(<Page />);
  const wait = () => {
    if (document.querySelector(".vn-code-review .vn-diff-linha")) window.codeReady = true;
    else setTimeout(wait, 50);
  };
  wait();
}
