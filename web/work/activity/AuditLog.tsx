import type { AuditEntry } from "../records";
import { auditTexts } from "./activityTexts";
import { auditLine } from "./auditLine";

export type AuditLogProps = { entradas: readonly AuditEntry[] };

/** A session's audit log, one line per recorded observation, decision or result. */
export function AuditLog({ entradas }: AuditLogProps) {
  if (entradas.length === 0) return <p className="vn-work-audit-empty">{auditTexts.empty}</p>;
  return (
    <ol className="vn-work-audit" aria-label={auditTexts.list}>
      {entradas.map((entry, index) => {
        const line = auditLine(entry);
        return (
          <li key={index}>
            <b>{line.label}</b>
            {line.time ? <time>{line.time}</time> : null}
            {line.detail ? <span>{line.detail}</span> : null}
          </li>
        );
      })}
    </ol>
  );
}
