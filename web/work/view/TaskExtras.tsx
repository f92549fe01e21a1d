import { AuditLog } from "../activity/AuditLog";
import type { ApprovalMode, AuditEntry } from "../records";
import { viewTexts } from "./viewTexts";

export type TaskExtrasProps = {
  /** The approval mode shown; null while the session is unknown. */
  mode: ApprovalMode | null;
  /** Shows the audit log's toggle; absent when the client has no audit or the session is unknown. */
  onToggleAudit?: () => void;
  auditEntries: readonly AuditEntry[] | null;
};

/** The session's approval mode and its audit log, under the steps and in the activity section. */
export function TaskExtras({ mode, onToggleAudit, auditEntries }: TaskExtrasProps) {
  return (
    <div className="vn-work-extras">
      {mode !== null ? (
        <p className="vn-work-extra">{mode === "automatico" ? viewTexts.modeAuto : viewTexts.modeManual}</p>
      ) : null}
      {onToggleAudit ? (
        <button type="button" className="vn-work-link" onClick={onToggleAudit}>
          {auditEntries !== null ? viewTexts.auditHide : viewTexts.auditShow}
        </button>
      ) : null}
      {auditEntries !== null ? <AuditLog entradas={auditEntries} /> : null}
    </div>
  );
}
