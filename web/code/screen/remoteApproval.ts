// Which approvals another device may give: only those whose whole text it was shown.
import type { ConfirmRequest } from "../agentTypes";
import { editPreviewChars, writePreviewChars } from "../fileTools";

export const mirrorSummaryChars = 500;
export const mirrorDetailChars = 4_000;

/**
 * True when the request must be approved on this computer: the mirror cuts its summary or detail, or the tool's own
 * preview already left part of the change out. An edit whose two sides together reach the preview's length may have
 * been cut, so it counts as cut.
 */
export function requiresLocalReview(request: ConfirmRequest): boolean {
  if (request.summary.length > mirrorSummaryChars) return true;
  if ((request.detail?.length ?? 0) > mirrorDetailChars) return true;
  if (request.kind === "write" && request.patch) return request.patch.depois.length > writePreviewChars;
  if (request.kind === "edit") return (request.detail?.length ?? 0) - "- \n+ ".length >= editPreviewChars;
  return false;
}
