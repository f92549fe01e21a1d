import type { BrowserApproval } from "./browserApproval";
import { approvalTexts } from "./taskBrowserTexts";

/** What the card calls the action: a fill, a submit, a click that leaves the site, or a plain click. */
export function approvalActionLabel(approval: BrowserApproval): string {
  if (approval.action === "fill") return approvalTexts.fill;
  if (approval.submit) return approvalTexts.submit;
  if (approval.crossOrigin) return approvalTexts.otherSite;
  return approvalTexts.click;
}
