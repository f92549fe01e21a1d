import { CalendarClock, CircleAlert } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { userFacingMessage } from "../../foundation";
import type { WorkEvent } from "../records";
import { zoneSuffix } from "./scheduleLines";
import { formTexts, proposalTexts } from "./scheduleTexts";
import { useScheduleClient } from "./useScheduleClient";

export type ScheduleProposalCardProps = {
  /** An "agendamento" event: the schedule the agent proposed, still to confirm. */
  evento: WorkEvent;
};

type Decision = "pendente" | "confirmado" | "descartado";

/** A schedule the agent proposed: confirm it, or discard it. */
export function ScheduleProposalCard({ evento }: ScheduleProposalCardProps) {
  const { agendamentos } = useScheduleClient();
  const [decision, setDecision] = useState<Decision>("pendente");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const alive = useRef(true);
  const id = evento.id ?? "";
  const zone = evento.fusoHorario ?? "";

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const decide = async (next: "confirmado" | "descartado") => {
    if (!agendamentos || busy || id === "") return;
    setBusy(true);
    setError("");
    try {
      if (next === "confirmado") await agendamentos.atualizar(id, { estado: "ativo" });
      else await agendamentos.apagar(id);
      if (alive.current) setDecision(next);
    } catch (failure) {
      if (alive.current) setError(userFacingMessage(failure, formTexts.saveFailed));
    } finally {
      if (alive.current) setBusy(false);
    }
  };

  return (
    <div className="vn-work-proposta" role="group" aria-label={proposalTexts.group}>
      <p>
        <CalendarClock size={16} aria-hidden="true" />
        <span>
          {proposalTexts.lead}
          <b>{evento.titulo ?? ""}</b>
          {` — ${(evento.descricao ?? "").toLowerCase()}${zone !== "" ? zoneSuffix(zone) : ""}.`}
        </span>
      </p>
      {decision === "pendente" && agendamentos && id !== "" ? (
        <div className="vn-work-proposta-acoes">
          <button type="button" disabled={busy} onClick={() => void decide("descartado")}>
            {proposalTexts.discard}
          </button>
          <button type="button" disabled={busy} onClick={() => void decide("confirmado")}>
            {proposalTexts.confirm}
          </button>
        </div>
      ) : null}
      {decision !== "pendente" ? (
        <p role="status">{decision === "confirmado" ? proposalTexts.confirmed : proposalTexts.discarded}</p>
      ) : null}
      {error ? (
        <p className="vn-work-sched-erro" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{error}</span>
        </p>
      ) : null}
    </div>
  );
}
