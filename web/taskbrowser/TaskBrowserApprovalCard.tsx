import { ShieldCheck, TriangleAlert } from "lucide-react";
import { Fragment } from "react";
import { approvalActionLabel } from "./approvalLabel";
import { approvalTexts } from "./taskBrowserTexts";
import { useTaskBrowser } from "./useTaskBrowser";

export type TaskBrowserApprovalCardProps = { inline?: boolean };

/** The user's one decision on the action the local task waits to run; nothing while none waits. */
export function TaskBrowserApprovalCard({ inline = false }: TaskBrowserApprovalCardProps) {
  const browser = useTaskBrowser();
  const approval = browser?.approval;
  if (!browser || !approval) return null;
  const high = approval.risk === "high";
  const label = approvalActionLabel(approval);
  const classes = ["vn-work-approval-card", inline ? "is-inline" : "", high ? "is-high-risk" : ""].filter(Boolean);
  const Icon = high ? TriangleAlert : ShieldCheck;

  return (
    <section
      className={classes.join(" ")}
      role={inline ? "group" : "alertdialog"}
      aria-label={approvalTexts.label}
      aria-describedby="work-approval-description"
    >
      <header>
        <Icon size={18} aria-hidden="true" />
        <strong>{high ? approvalTexts.highRiskTitle : approvalTexts.normalTitle}</strong>
      </header>
      <p id="work-approval-description">
        {label}: <strong>{approval.text || approval.name || approvalTexts.unnamed}</strong>
      </p>
      {high ? (
        <ul className="vn-work-approval-risks">
          {approval.riskReasons.map((reason) => (
            <li key={reason}>{reason}</li>
          ))}
        </ul>
      ) : null}
      <dl>
        <dt>{approvalTexts.visibleText}</dt>
        <dd>{approval.text || approvalTexts.noText}</dd>
        <dt>{approvalTexts.accessibleName}</dt>
        <dd>
          {approval.name || approvalTexts.noName}
          {approval.mismatch ? <em>{approvalTexts.differs}</em> : null}
        </dd>
        <dt>{approvalTexts.currentPage}</dt>
        <dd>{approval.site}</dd>
        {approval.href !== "" ? (
          <>
            <dt>
              {approvalTexts.destination}
              {approval.method !== "" ? ` (${approval.method.toUpperCase()})` : ""}
            </dt>
            <dd>
              {approval.href}
              {approval.crossOrigin ? (
                <em>
                  {approvalTexts.otherOrigin}
                  {approval.targetOrigin}
                </em>
              ) : null}
            </dd>
          </>
        ) : null}
        {approval.action === "fill" ? (
          <>
            <dt>{approvalTexts.valueToType}</dt>
            <dd className="vn-work-approval-text">{approval.value}</dd>
          </>
        ) : null}
        {approval.form ? (
          <>
            <dt>{approvalTexts.formTarget}</dt>
            <dd>{approval.form.action}</dd>
            {approval.form.fields.map((field, index) => (
              // Fields may share a label; their order is fixed for one approval.
              <Fragment key={index}>
                <dt>{field.label}</dt>
                <dd>{field.value || approvalTexts.emptyField}</dd>
              </Fragment>
            ))}
          </>
        ) : null}
        {approval.reason !== "" ? (
          <>
            <dt>{approvalTexts.reason}</dt>
            <dd>{approval.reason}</dd>
          </>
        ) : null}
      </dl>
      <p>{high ? approvalTexts.highRiskWarning : approvalTexts.normalWarning}</p>
      <footer>
        <button type="button" onClick={() => browser.decide(false)}>
          {approvalTexts.refuse}
        </button>
        <button type="button" onClick={browser.stop}>
          {approvalTexts.stop}
        </button>
        <button type="button" className="vn-work-start" onClick={() => browser.decide(true)}>
          {high ? `${approvalTexts.yes}${label.toLowerCase()}` : approvalTexts.allowOnce}
        </button>
      </footer>
    </section>
  );
}
