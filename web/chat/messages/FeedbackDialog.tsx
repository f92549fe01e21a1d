import { useEffect, useRef, useState } from "react";
import { toast } from "../../foundation";
import { errorMessage } from "../records";
import {
  feedbackFailedText,
  feedbackReasons,
  feedbackThanksText,
  reportThanksText,
  sendFeedback,
  type FeedbackHandler,
  type FeedbackRating,
  type FeedbackReason,
  type FeedbackRecord,
} from "./feedback";
import { ThreadModal } from "./ThreadModal";

export type FeedbackDialogProps = {
  messageId: string;
  rating: FeedbackRating;
  report: boolean;
  onFeedback: FeedbackHandler;
  onClose: () => void;
};

/** Why a reply was bad, or a report of it: a reason, an optional comment. */
export function FeedbackDialog({ messageId, rating, report, onFeedback, onClose }: FeedbackDialogProps) {
  const [motivo, setMotivo] = useState<FeedbackReason | null>(null);
  const [comentario, setComentario] = useState("");
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  const submit = () => {
    const record: FeedbackRecord = { messageId, rating };
    if (motivo) record.motivo = motivo;
    if (comentario.trim() !== "") record.comentario = comentario.trim();
    if (report) record.denuncia = true;
    setSending(true);
    setError(null);
    sendFeedback(onFeedback, record).then(
      () => {
        toast.info(report ? reportThanksText : feedbackThanksText);
        if (mounted.current) onClose();
      },
      (failure: unknown) => {
        if (!mounted.current) return;
        setSending(false);
        setError(errorMessage(failure) || feedbackFailedText);
      },
    );
  };

  return (
    <ThreadModal
      title={report ? "Denunciar resposta" : "O que correu mal?"}
      className="vn-feedback-folha"
      onClose={onClose}
    >
      <div className="vn-modal-body">
        {report ? (
          <p className="vn-feedback-nota">
            Diz-nos porque é que esta resposta não devia ter sido dada. Quem modera vê a denúncia.
          </p>
        ) : null}
        <div className="vn-feedback-motivos" role="radiogroup" aria-label="Motivo">
          {feedbackReasons.map(([reason, label]) => (
            <button
              key={reason}
              type="button"
              role="radio"
              aria-checked={motivo === reason}
              className={`vn-feedback-motivo${motivo === reason ? " vn-feedback-motivo-ativo" : ""}`}
              onClick={() => setMotivo((current) => (current === reason ? null : reason))}
            >
              {label}
            </button>
          ))}
        </div>
        <textarea
          className="vn-feedback-comentario"
          aria-label="Comentário (opcional)"
          placeholder="Comentário (opcional)"
          rows={3}
          maxLength={1000}
          value={comentario}
          onChange={(event) => setComentario(event.target.value)}
        />
        {error ? (
          <p className="vn-feedback-erro" role="alert">
            {error}
          </p>
        ) : null}
        <div className="vn-feedback-acoes">
          <button type="button" className="vn-edit-cancel" onClick={onClose}>
            {report ? "Cancelar" : "Agora não"}
          </button>
          <button
            type="button"
            className="vn-edit-save"
            disabled={sending || (report && motivo === null)}
            onClick={submit}
          >
            {report ? "Denunciar" : "Enviar"}
          </button>
        </div>
      </div>
    </ThreadModal>
  );
}
