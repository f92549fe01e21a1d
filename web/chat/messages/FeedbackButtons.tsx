import { useEffect, useRef, useState } from "react";
import { MenuItem, toast } from "../../foundation";
import { errorMessage } from "../records";
import { ActionMenu } from "./ActionMenu";
import { ratingFailedText, sendFeedback, type FeedbackHandler, type FeedbackRating } from "./feedback";
import { FeedbackDialog } from "./FeedbackDialog";

export type FeedbackButtonsProps = { messageId: string; onFeedback: FeedbackHandler };

/** Good and bad ratings of a reply, the reasons dialog, and the report. */
export function FeedbackButtons({ messageId, onFeedback }: FeedbackButtonsProps) {
  const [rating, setRating] = useState<FeedbackRating>(null);
  const [dialog, setDialog] = useState<"reasons" | "report" | null>(null);
  // Only the latest press may undo itself: an older failure must not overwrite a newer rating.
  const pressCount = useRef(0);
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  const rate = (chosen: "up" | "down") => {
    const previous = rating;
    const next = rating === chosen ? null : chosen;
    const press = ++pressCount.current;
    setRating(next);
    if (next === "down") setDialog("reasons");
    sendFeedback(onFeedback, { messageId, rating: next }).catch((failure: unknown) => {
      if (!mounted.current || press !== pressCount.current) return;
      setRating(previous);
      setDialog(null);
      toast.error(errorMessage(failure) || ratingFailedText);
    });
  };

  const toggle = (chosen: "up" | "down", label: string) => (
    <button
      type="button"
      className={`vn-action-btn vn-i vn-i-${chosen}${rating === chosen ? " vn-feedback-ativo" : ""}`}
      aria-label={label}
      title={label}
      aria-pressed={rating === chosen}
      onClick={() => rate(chosen)}
    />
  );

  return (
    <>
      {toggle("up", "Boa resposta")}
      {toggle("down", "Má resposta")}
      <ActionMenu
        className="vn-resp-more"
        icon="vn-i-more"
        label="Mais ações"
        title="Mais"
        menuLabel="Mais ações"
        items={(choose) => (
          <MenuItem className="vn-menu-danger" onClick={() => choose(() => setDialog("report"))}>
            Denunciar resposta
          </MenuItem>
        )}
      />
      {dialog ? (
        <FeedbackDialog
          messageId={messageId}
          rating={rating}
          report={dialog === "report"}
          onFeedback={onFeedback}
          onClose={() => setDialog(null)}
        />
      ) : null}
    </>
  );
}
