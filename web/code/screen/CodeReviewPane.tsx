import { FileCodeCorner, ShieldCheck, Smartphone, Undo2, X } from "lucide-react";
import { catchLostFocus } from "../../foundation";
import type { CodeItem } from "../codeSessions";
import { approvalHeads, changesHeading } from "./codeScreenTexts";
import type { PendingApproval } from "./codeScreenTypes";
import { DiffView } from "./DiffView";

type Change = Extract<CodeItem, { kind: "mudanca" }>;

export type CodeReviewPaneProps = {
  pending: PendingApproval | null;
  changes: readonly Change[];
  selected: string | null;
  busy: boolean;
  folder: string | null;
  folderName: string | null;
  connected: boolean;
  onAnswer: (answer: boolean) => void;
  onSelect: (id: string) => void;
  onUndo: (id: string) => void;
  onClose: () => void;
};

// The pane goes with its close button: the focus goes back to the top bar's toggle (the shown screen's; the
// workspace keeps the others mounted and hidden).
const reviewToggles = () => Array.from(document.querySelectorAll<HTMLElement>('[aria-controls="code-review"]'));

export function CodeReviewPane(props: CodeReviewPaneProps) {
  const { pending, changes } = props;
  const close = () => {
    props.onClose();
    catchLostFocus(reviewToggles);
  };
  const shown = changes.find((change) => change.id === props.selected) ?? changes[changes.length - 1];
  return (
    <aside className="vn-code-review" id="code-review" aria-label="Revisão do projeto">
      <header>
        <span>{pending ? "A tua aprovação" : "Alterações"}</span>
        <button type="button" aria-label="Fechar revisão" onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </header>
      <div className="vn-code-review-scroll">
        {pending ? (
          <section className="vn-code-approve" aria-label="Pedido de aprovação">
            <div className="vn-code-approve-head">
              <ShieldCheck size={18} aria-hidden="true" />
              {approvalHeads[pending.request.kind]}
            </div>
            <div className="vn-code-approve-sum">{pending.request.summary}</div>
            {pending.request.patch ? (
              <DiffView
                caminho={pending.request.patch.caminho}
                antes={pending.request.patch.antes}
                depois={pending.request.patch.depois}
              />
            ) : pending.request.detail !== undefined ? (
              <pre className="vn-code-approve-detail">{pending.request.detail}</pre>
            ) : null}
            <div className="vn-code-approve-actions">
              <button type="button" className="vn-code-btn" onClick={() => props.onAnswer(false)}>
                Recusar
              </button>
              <button type="button" className="vn-code-btn vn-code-btn-ok" onClick={() => props.onAnswer(true)}>
                Aprovar
              </button>
            </div>
          </section>
        ) : null}
        {changes.length > 0 ? (
          <>
            <p className="vn-rail-label">{changesHeading(changes.length)}</p>
            {changes.map((change) => (
              <button
                key={change.id}
                type="button"
                className="vn-change-file"
                aria-pressed={change.id === shown?.id}
                onClick={() => props.onSelect(change.id)}
              >
                <FileCodeCorner size={15} aria-hidden="true" />
                <span>{change.caminho}</span>
                <small>{change.revertida ? "Desfeita" : "Editado"}</small>
              </button>
            ))}
            {shown ? (
              <div className="vn-code-change-preview">
                <DiffView caminho={shown.caminho} antes={shown.antes} depois={shown.depois} />
                {!shown.revertida ? (
                  <button
                    type="button"
                    className="vn-code-btn"
                    disabled={props.busy}
                    onClick={() => props.onUndo(shown.id)}
                  >
                    <Undo2 size={14} aria-hidden="true" />
                    Desfazer alteração
                  </button>
                ) : null}
              </div>
            ) : null}
          </>
        ) : !pending ? (
          <div className="vn-code-review-empty">
            <FileCodeCorner size={26} aria-hidden="true" />
            <h2>A revisão fica aqui</h2>
            <p>Vê os ficheiros alterados, compara o antes e o depois e aprova cada passo.</p>
          </div>
        ) : null}
        <div className="vn-code-project-info">
          <p className="vn-rail-label">Projeto</p>
          <strong>{props.folderName ?? "Nenhuma pasta aberta"}</strong>
          {props.folder !== null ? <code>{props.folder}</code> : null}
          <p>
            <Smartphone size={14} aria-hidden="true" />
            {props.connected ? "Disponível no telemóvel" : "Controlo remoto desligado"}
          </p>
          {!props.connected && props.folder !== null ? (
            <small>A ligação remota fica disponível quando o servidor responder.</small>
          ) : null}
        </div>
      </div>
    </aside>
  );
}
