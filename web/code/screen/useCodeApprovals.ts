// The one approval a tool may wait on: asked on this screen, settled here, by the end of the task or by another device.
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import type { ConfirmRequest } from "../agentTypes";
import type { MirrorUpdate } from "./codeMirror";
import type { PendingApproval } from "./codeScreenTypes";
import { requiresLocalReview } from "./remoteApproval";

export interface ApprovalInputs {
  push: (update: MirrorUpdate) => void;
  autoEditsRef: RefObject<boolean>;
  /** Opens the review pane, where the approval shows. */
  openReview: (open: boolean) => void;
}

/** What the task and the remote commands may do with the approval. */
export interface ApprovalLink {
  /** Asks the user (or answers at once for an edit accepted automatically); resolves to the answer. */
  readonly confirm: (request: ConfirmRequest) => Promise<boolean>;
  /** Answers the waiting approval, if any. */
  readonly settle: (answer: boolean) => void;
  /** Another device's answer to the approval with that id. */
  readonly decide: (approvalId: string | undefined, answer: boolean) => void;
}

/** The approval as the screen shows it, and its link for the other hooks. */
export interface CodeApprovals extends ApprovalLink {
  readonly pending: PendingApproval | null;
}

export function useCodeApprovals({ push, autoEditsRef, openReview }: ApprovalInputs): CodeApprovals {
  const [pending, setPending] = useState<PendingApproval | null>(null);
  const pendingRef = useRef<PendingApproval | null>(null);
  const settleRef = useRef<((answer: boolean) => void) | null>(null);

  const settle = useCallback(
    (answer: boolean) => {
      const resolve = settleRef.current;
      if (!resolve) return;
      settleRef.current = null;
      pendingRef.current = null;
      setPending(null);
      push({ status: "thinking", pending: null });
      resolve(answer);
    },
    [push],
  );

  const confirm = useCallback(
    (request: ConfirmRequest): Promise<boolean> => {
      if (autoEditsRef.current && (request.kind === "edit" || request.kind === "write")) return Promise.resolve(true);
      return new Promise<boolean>((resolve) => {
        // A request left open by a tool that was cut short is refused before the next one waits.
        settleRef.current?.(false);
        const approval: PendingApproval = {
          id: `ap_${crypto.randomUUID()}`,
          request,
          localOnly: requiresLocalReview(request),
        };
        pendingRef.current = approval;
        settleRef.current = resolve;
        setPending(approval);
        openReview(true);
        push({
          status: "awaiting-approval",
          pending: {
            id: approval.id,
            kind: request.kind,
            summary: request.summary,
            ...(request.detail !== undefined ? { detail: request.detail } : {}),
            ...(approval.localOnly ? { requiresLocalReview: true } : {}),
          },
        });
      });
    },
    [autoEditsRef, openReview, push],
  );

  /** Another device's answer to the approval with that id; it may refuse a change it was not shown whole, not allow it. */
  const decide = (approvalId: string | undefined, answer: boolean) => {
    const waiting = pendingRef.current;
    if (!waiting || approvalId !== waiting.id) return;
    if (!answer) settle(false);
    else if (!waiting.localOnly) settle(true);
  };

  // Leaving refuses what still waits.
  useEffect(
    () => () => {
      const resolve = settleRef.current;
      settleRef.current = null;
      pendingRef.current = null;
      resolve?.(false);
    },
    [],
  );

  return { pending, settle, confirm, decide };
}
