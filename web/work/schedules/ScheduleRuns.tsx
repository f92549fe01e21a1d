import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { formatRunTime } from "../cron/zonedTime";
import type { ScheduleRun } from "../records";
import { readScheduleRuns } from "./readScheduleAnswers";
import { RunFiles } from "./RunFiles";
import { runResultLabels, runsTexts } from "./scheduleTexts";
import { useScheduleClient } from "./useScheduleClient";

export type ScheduleRunsProps = {
  /** The schedule's id. */
  id: string;
  /** The schedule's zone, in which the run times are shown. */
  fuso: string;
  onOpen: (conversationId: string) => void;
};

type Runs = { readonly estado: "a-carregar" } | { readonly estado: "falhou" } | { readonly lista: ScheduleRun[] };

/** A schedule's recent runs (the first page), read once when shown. */
export function ScheduleRuns({ id, fuso, onOpen }: ScheduleRunsProps) {
  const { agendamentos } = useScheduleClient();
  const [runs, setRuns] = useState<Runs>({ estado: "a-carregar" });

  useEffect(() => {
    if (!agendamentos) return;
    let wanted = true;
    agendamentos.execucoes(id).then(
      (answer) => {
        if (wanted) setRuns({ lista: readScheduleRuns(answer) });
      },
      () => {
        if (wanted) setRuns({ estado: "falhou" });
      },
    );
    return () => {
      wanted = false;
    };
  }, [agendamentos, id]);

  if (!("lista" in runs)) {
    return runs.estado === "falhou" || !agendamentos ? (
      <p className="vn-work-sched-erro" role="alert">
        {runsTexts.loadFailed}
      </p>
    ) : (
      <p className="vn-work-sched-note" role="status">
        <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
        {runsTexts.loading}
      </p>
    );
  }
  if (runs.lista.length === 0) return <p className="vn-work-sched-note">{runsTexts.none}</p>;
  return (
    <ul className="vn-work-sched-runs" aria-label={runsTexts.list}>
      {runs.lista.map((run) => {
        const conversationId = run.conversationId;
        return (
          <li key={run.id} data-resultado={run.resultado}>
            <span>{formatRunTime(run.agendadaPara, fuso) + (run.manual ? runsTexts.manual : "")}</span>
            <span className="vn-work-sched-pill">
              {(runResultLabels[run.resultado] as string | undefined) ?? run.resultado}
            </span>
            {run.detalhe ? <small>{run.detalhe}</small> : null}
            {run.ficheiros && run.ficheiros.length > 0 ? <RunFiles ficheiros={run.ficheiros} /> : null}
            {conversationId ? (
              <button type="button" onClick={() => onOpen(conversationId)}>
                {runsTexts.open}
              </button>
            ) : null}
          </li>
        );
      })}
    </ul>
  );
}
