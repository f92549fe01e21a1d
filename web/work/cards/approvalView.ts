// What an approval card shows, derived from the pending action and its deadline.

import { isLongWait } from "../cadence";
import { pageHost } from "../format";
import type { PendingApproval } from "../records";
import { actionPhrase, pendingTool } from "./actionPhrase";
import { approvalTexts } from "./cardTexts";

export interface ApprovalView {
  readonly reinforced: boolean;
  readonly tool: string;
  readonly runsCode: boolean;
  readonly opensSite: boolean;
  readonly alwaysOrigin: string | null;
  readonly decided: boolean;
  readonly expired: boolean;
  readonly shownHost: string;
  readonly deadlineText: string;
  readonly warnings: string[];
  readonly detailsOpen: boolean;
  readonly phrase: string;
  readonly title: string;
  readonly primary: string;
}

const SERIOUS_CLASSES = new Set(["externo", "destrutivo", "pagamento"]);

/** "" without a deadline; otherwise the pause, long-wait, countdown or expiry text. */
export function deadlineText(left: number | null, pausada: boolean): string {
  if (left === null) return "";
  if (pausada) return approvalTexts.paused;
  if (isLongWait(left)) return approvalTexts.longWait;
  if (left > 0) {
    const minutes = Math.floor(left / 60);
    const seconds = String(left % 60).padStart(2, "0");
    return `Expira em ${minutes}:${seconds}; sem resposta, a tarefa pára sem agir.`;
  }
  return approvalTexts.expired;
}

function approvalWarnings(pending: PendingApproval, reinforced: boolean): string[] {
  const all: string[] = [];
  if (reinforced) all.push(...pending.riskReasons);
  if (pending.mismatch === true) all.push(approvalTexts.mismatch);
  if (pending.crossOrigin === true && pending.targetOrigin) all.push(approvalTexts.otherSite + pending.targetOrigin);
  const escalada = pending.escalada ?? "";
  return [...new Set(all)].filter((warning) => !(escalada && escalada.includes(warning)));
}

export function approvalView(pending: PendingApproval, left: number | null, pausada: boolean): ApprovalView {
  const reinforced = pending.risk === "high";
  const tool = pendingTool(pending);
  const runsCode = tool === "terminal" || tool === "python";
  const opensSite = tool === "abrir_site";
  let alwaysOrigin: string | null = null;
  if (pending.classe === "escrita" && pending.currentOrigin) alwaysOrigin = pending.currentOrigin;
  else if (opensSite && pending.site) alwaysOrigin = pending.site;
  const shownHost = pending.site && !pending.site.startsWith("mcp:") ? pageHost(pending.site) : "";
  const conector = pending.conector;
  const detailsOpen =
    reinforced ||
    (pending.submit === true && pending.form !== undefined) ||
    (conector !== undefined && SERIOUS_CLASSES.has(pending.classe ?? ""));
  const phrase = actionPhrase(pending);
  let title = `Posso ${phrase}?`;
  if (opensSite) title = `O agente quer abrir ${pageHost(pending.site)}`;
  else if (reinforced) title = `Queres mesmo ${phrase}?`;
  let primary: string = approvalTexts.allow;
  if (!opensSite && reinforced) primary = `Sim, ${phrase}`;
  return {
    reinforced,
    tool,
    runsCode,
    opensSite,
    alwaysOrigin,
    decided: pending.approved !== undefined,
    expired: left === 0,
    shownHost,
    deadlineText: deadlineText(left, pausada),
    warnings: approvalWarnings(pending, reinforced),
    detailsOpen,
    phrase,
    title,
    primary,
  };
}
