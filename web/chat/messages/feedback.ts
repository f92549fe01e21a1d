export type FeedbackRating = "up" | "down" | null;
export type FeedbackReason = "incorreta" | "incompleta" | "ofensiva" | "insegura" | "outro";

/** What POST /api/feedback takes. */
export type FeedbackRecord = {
  messageId: string;
  rating: FeedbackRating;
  motivo?: FeedbackReason;
  comentario?: string;
  denuncia?: true;
};

export type FeedbackHandler = (record: FeedbackRecord) => Promise<unknown>;

export const feedbackReasons: ReadonlyArray<[FeedbackReason, string]> = [
  ["incorreta", "Incorreta"],
  ["incompleta", "Incompleta"],
  ["ofensiva", "Ofensiva"],
  ["insegura", "Insegura"],
  ["outro", "Outro"],
];

export const ratingFailedText = "Não foi possível guardar a avaliação.";
export const feedbackFailedText = "Não foi possível enviar. Tenta de novo.";
export const feedbackThanksText = "Obrigado — isto ajuda a melhorar as respostas.";
export const reportThanksText = "Denúncia enviada. Vamos analisar esta resposta.";

/** Runs the handler and turns a synchronous throw into a rejection. */
export function sendFeedback(handler: FeedbackHandler, record: FeedbackRecord): Promise<unknown> {
  return new Promise((resolve) => resolve(handler(record)));
}
