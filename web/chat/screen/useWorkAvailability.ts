import { useEffect, useState } from "react";
import type { ApprovalMode, WorkProcessor } from "../../work";
import type { ChatMode } from "./chatChoices";
import type { TaskBrand } from "./workRequest";
import type { ScreenWorkApi } from "./workApi";

export type WorkOffer = {
  /** The service offers task sessions. */
  sessions: boolean;
  /** Tasks may start without a site. */
  semSite: boolean;
  /** Tasks take attachments. */
  anexos: boolean;
};

const nothingOffered: WorkOffer = { sessions: false, semSite: false, anexos: false };

/**
 * What the service's work API offers and its approval mode, read on mount and on each change of mode, and in work
 * mode the processor of the chosen brand; failures keep what was known.
 */
export function useWorkAvailability(work: ScreenWorkApi | undefined, mode: ChatMode, brand: TaskBrand) {
  const [offer, setOffer] = useState<WorkOffer>(nothingOffered);
  // The screen's approval mode: "manual" until the service says otherwise, then the user's choice.
  const [approvalMode, setApprovalMode] = useState<ApprovalMode>("manual");
  const [processor, setProcessor] = useState<{ brand: TaskBrand; processor: WorkProcessor | null } | null>(null);

  useEffect(() => {
    if (!work?.status) return;
    let wanted = true;
    work.status().then(
      (answer) => {
        if (!wanted) return;
        setOffer({ sessions: answer.sessions, semSite: answer.semSite, anexos: answer.anexos });
        setApprovalMode(answer.approvalMode);
      },
      () => undefined,
    );
    return () => {
      wanted = false;
    };
  }, [work, mode]);

  useEffect(() => {
    if (mode !== "work" || !work?.processor) return;
    let wanted = true;
    work.processor(brand).then(
      (answer) => {
        if (wanted) setProcessor({ brand, processor: answer });
      },
      () => undefined,
    );
    return () => {
      wanted = false;
    };
  }, [work, mode, brand]);

  const shownProcessor = mode === "work" && processor?.brand === brand ? processor.processor : null;
  return { offer, approvalMode, setApprovalMode, processor: shownProcessor };
}
