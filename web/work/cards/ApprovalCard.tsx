import { Maximize2, TriangleAlert } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { isRiskLevel } from "../riskLevel";
import type { PendingApproval } from "../records";
import { approvalView } from "./approvalView";
import { approvalTexts } from "./cardTexts";
import { ConnectorCallView } from "./ConnectorCallView";
import { ScreenshotLightbox } from "./ScreenshotLightbox";
import { pageHost } from "../format";

export type ApprovalDecision = "approve" | "deny";

export type ApprovalCardProps = {
  pending: PendingApproval;
  screenshot: string | null;
  busy: boolean;
  left: number | null;
  pausada: boolean;
  onDecide: (action: ApprovalDecision, always?: boolean) => void;
};

function targetStyle(highlight: PendingApproval["highlight"]): CSSProperties | null {
  if (!highlight) return null;
  const [x, y, w, h] = highlight;
  return { left: `${x * 100}%`, top: `${y * 100}%`, width: `${w * 100}%`, height: `${h * 100}%` };
}

function text(value: unknown): string {
  if (typeof value === "string") return value;
  if (value === null || value === undefined) return "";
  return JSON.stringify(value);
}

function formLines(form: NonNullable<PendingApproval["form"]>): string {
  const head = `${text(form.method).toUpperCase()} ${text(form.action)}`.trim();
  const fields = form.fields.map((field) => {
    const record = typeof field === "object" && field !== null ? (field as Record<string, unknown>) : {};
    const value = text(record.value);
    return `${text(record.label ?? record.name)}: ${value === "" ? approvalTexts.emptyValue : value}`;
  });
  return [head, ...fields].join("\n");
}

/** A pending action the user approves or refuses; the task view sends the choice. */
export function ApprovalCard({ pending, screenshot, busy, left, pausada, onDecide }: ApprovalCardProps) {
  const [enlarged, setEnlarged] = useState(false);
  const view = approvalView(pending, left, pausada);
  const { reinforced, runsCode, opensSite } = view;
  const conector = pending.conector;
  const target = targetStyle(pending.highlight);
  const src = screenshot ? `data:image/jpeg;base64,${screenshot}` : null;
  const sub = [opensSite ? "" : view.shownHost, view.deadlineText].filter((part) => part !== "").join(" · ");
  const elementText = pending.text || pending.label;
  const primaryDisabled = busy || view.decided || view.expired;

  let always: { label: string; tip: string } | null = null;
  if (conector && pending.classe === "escrita") {
    always = { label: approvalTexts.alwaysTool, tip: approvalTexts.alwaysToolTip };
  } else if (!conector && view.alwaysOrigin) {
    always = opensSite
      ? { label: approvalTexts.alwaysSite, tip: approvalTexts.alwaysSiteTip }
      : { label: approvalTexts.alwaysIn + pageHost(view.alwaysOrigin), tip: approvalTexts.alwaysInTip };
  }

  return (
    <div
      role="group"
      aria-label={reinforced ? approvalTexts.reinforced : approvalTexts.asked}
      className={`vn-work-card vn-work-confirm${reinforced ? " is-high" : ""}`}
    >
      {reinforced ? (
        <p className="vn-work-confirm-kicker">
          <TriangleAlert size={14} aria-hidden="true" />
          {approvalTexts.reinforced}
        </p>
      ) : null}
      <p className="vn-work-confirm-title">
        <strong>{view.title}</strong>
      </p>
      {sub ? <p className="vn-work-confirm-sub">{sub}</p> : null}
      {pending.escalada ? <p className="vn-work-confirm-note">{approvalTexts.escalated + pending.escalada}</p> : null}
      {view.warnings.length > 0 ? (
        <ul className="vn-work-confirm-warn">
          {view.warnings.map((warning) => (
            <li key={warning}>{warning}</li>
          ))}
        </ul>
      ) : null}
      {opensSite && pending.value ? (
        <p className="vn-work-confirm-note vn-work-motivo">{approvalTexts.agentReason + pending.value}</p>
      ) : null}
      {runsCode ? (
        <pre className="vn-work-code" tabIndex={0} aria-label={approvalTexts.runs}>
          {pending.detail}
        </pre>
      ) : null}
      {src ? (
        <figure className="vn-work-confirm-shot">
          <div>
            <img src={src} alt={approvalTexts.screenshotAlt} />
            {target ? <span className="vn-work-confirm-target" style={target} /> : null}
            <button
              type="button"
              className="vn-work-confirm-zoom"
              aria-label={approvalTexts.enlarge}
              title={approvalTexts.enlarge}
              onClick={() => setEnlarged(true)}
            >
              <Maximize2 size={15} aria-hidden="true" />
            </button>
          </div>
          <figcaption>{approvalTexts.caption}</figcaption>
        </figure>
      ) : null}
      <details className="vn-work-details" open={view.detailsOpen}>
        <summary>{approvalTexts.details}</summary>
        <div className="vn-work-details-body">
          {conector ? (
            <ConnectorCallView conector={conector} risco={isRiskLevel(pending.classe) ? pending.classe : undefined} />
          ) : !runsCode && !opensSite ? (
            <p>
              {view.tool ? approvalTexts.actionLabel : approvalTexts.visibleText}
              <b>{elementText}</b>
            </p>
          ) : null}
          {pending.name !== undefined ? (
            <p>
              {approvalTexts.accessibleName + (pending.name || approvalTexts.noName)}
              {pending.mismatch === true ? approvalTexts.nameDiffers : ""}
            </p>
          ) : null}
          {pending.href ? (
            <p>
              {approvalTexts.target}
              {pending.method ? ` (${pending.method.toUpperCase()})` : ""}
              {`: ${pending.href}`}
              {pending.crossOrigin === true && pending.targetOrigin
                ? approvalTexts.targetOtherSite + pending.targetOrigin
                : ""}
            </p>
          ) : null}
          {!view.tool && !conector ? <p>{approvalTexts.currentPage + pending.site}</p> : null}
          {opensSite && pending.detail ? <p>{pending.detail}</p> : null}
          {pending.value && !opensSite ? (
            <pre>{runsCode ? approvalTexts.arguments + pending.value : pending.value}</pre>
          ) : null}
          {!conector && pending.form ? (
            <>
              <p>{approvalTexts.formData}</p>
              <pre>{formLines(pending.form)}</pre>
            </>
          ) : !conector && pending.detail && !runsCode && !opensSite ? (
            <p>{pending.detail}</p>
          ) : null}
          {!reinforced && pending.riskReasons.length > 0 ? (
            <ul>
              {pending.riskReasons.map((reason) => (
                <li key={reason}>{reason}</li>
              ))}
            </ul>
          ) : null}
          {pending.reason ? (
            <p>
              {approvalTexts.modelReason}
              <i>{pending.reason}</i>
            </p>
          ) : null}
        </div>
      </details>
      <div className="vn-work-confirm-actions">
        <button type="button" className="vn-work-btn" disabled={busy || view.decided} onClick={() => onDecide("deny")}>
          {approvalTexts.deny}
        </button>
        <button
          type="button"
          className={`vn-work-btn is-primary${reinforced ? " is-danger" : ""}`}
          data-principal={reinforced ? undefined : "true"}
          disabled={primaryDisabled}
          onClick={() => onDecide("approve")}
        >
          {view.primary}
        </button>
      </div>
      {always ? (
        <button
          type="button"
          className="vn-work-always"
          title={always.tip}
          disabled={primaryDisabled}
          onClick={() => onDecide("approve", true)}
        >
          {always.label}
        </button>
      ) : null}
      {enlarged && src ? <ScreenshotLightbox src={src} target={target} onClose={() => setEnlarged(false)} /> : null}
    </div>
  );
}
