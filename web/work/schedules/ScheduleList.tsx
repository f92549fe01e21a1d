import { CalendarClock, Loader2, Plus, Trash2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { userFacingMessage } from "../../foundation";
import { newRequestId } from "../newRequestId";
import type { ScheduleLimits, WorkSchedule } from "../records";
import { readScheduleList } from "./readScheduleAnswers";
import type { ScheduleApi } from "./scheduleApi";
import { ScheduleForm } from "./ScheduleForm";
import { limitsLine, whenLine, zoneOf, zoneSuffix } from "./scheduleLines";
import { ScheduleRuns } from "./ScheduleRuns";
import { listLabels, listTexts, scheduleStateLabels } from "./scheduleTexts";
import type { ScheduleInitial } from "./scheduleValues";
import { useScheduleClient } from "./useScheduleClient";

export type ScheduleListProps = {
  /** Opens a run's conversation. */
  onOpen: (conversationId: string) => void;
  /** Starting values of a new schedule: the form opens at once. */
  inicial?: ScheduleInitial | null;
};

type FormState = { readonly existente: WorkSchedule | null } | null;

type BodyProps = ScheduleListProps & { api: ScheduleApi };

function ScheduleListBody({ api, onOpen, inicial }: BodyProps) {
  const [agendamentos, setAgendamentos] = useState<WorkSchedule[] | null>(null);
  const [limites, setLimites] = useState<ScheduleLimits | null>(null);
  const [error, setError] = useState("");
  const [notice, setNotice] = useState("");
  const [busy, setBusy] = useState<string | null>(null);
  const [form, setForm] = useState<FormState>(inicial ? { existente: null } : null);
  const [runsOpen, setRunsOpen] = useState<string | null>(null);
  // A run started while the runs are open reads them again.
  const [runsRound, setRunsRound] = useState(0);
  const busyNow = useRef(false);
  const alive = useRef(true);
  const loadRound = useRef(0);

  /** Reads the list; only the answer of the latest read is kept. */
  const load = useCallback(() => {
    const round = ++loadRound.current;
    const wanted = () => alive.current && round === loadRound.current;
    api.listar().then(
      (answer) => {
        if (!wanted()) return;
        const read = readScheduleList(answer);
        setAgendamentos(read.agendamentos);
        setLimites(read.limites);
      },
      () => {
        if (!wanted()) return;
        setAgendamentos((was) => was ?? []);
        setError(listTexts.loadFailed);
      },
    );
  }, [api]);

  useEffect(() => {
    alive.current = true;
    load();
    return () => {
      alive.current = false;
    };
  }, [load]);

  /** One action at a time; its buttons wait, and the error and notice of the last one go first. */
  const act = async (id: string, action: () => Promise<void>) => {
    if (busyNow.current) return;
    busyNow.current = true;
    setBusy(id);
    setError("");
    setNotice("");
    try {
      await action();
    } catch (failure) {
      if (alive.current) setError(userFacingMessage(failure, listTexts.failed));
    } finally {
      busyNow.current = false;
      if (alive.current) setBusy(null);
    }
  };

  const replace = (saved: WorkSchedule) =>
    setAgendamentos((was) => (was ?? []).map((item) => (item.id === saved.id ? saved : item)));

  const setState = (schedule: WorkSchedule, estado: "ativo" | "pausado") =>
    act(schedule.id, async () => {
      const saved = await api.atualizar(schedule.id, { estado });
      if (alive.current) replace(saved);
    });

  const runNow = (schedule: WorkSchedule) =>
    act(schedule.id, async () => {
      await api.executar(schedule.id, newRequestId());
      if (!alive.current) return;
      setNotice(listLabels.queued(schedule.titulo));
      setRunsOpen(schedule.id);
      setRunsRound((round) => round + 1);
      load();
    });

  const remove = (schedule: WorkSchedule) => {
    if (busyNow.current || !window.confirm(listLabels.confirmRemove(schedule.titulo))) return;
    void act(schedule.id, async () => {
      await api.apagar(schedule.id);
      if (!alive.current) return;
      setAgendamentos((was) => (was ?? []).filter((item) => item.id !== schedule.id));
      setRunsOpen((open) => (open === schedule.id ? null : open));
    });
  };

  const saved = (schedule: WorkSchedule) => {
    const editing = form?.existente ?? null;
    setForm(null);
    setError("");
    if (editing) {
      replace(schedule);
      setNotice(listTexts.saved);
    } else {
      setAgendamentos((was) => [schedule, ...(was ?? []).filter((item) => item.id !== schedule.id)]);
      setNotice(listLabels.created(schedule.titulo, schedule.descricao));
    }
  };

  if (form) {
    return (
      <div className="vn-work-sched">
        <ScheduleForm
          existente={form.existente}
          inicial={form.existente ? null : inicial}
          limites={limites}
          onGuardado={saved}
          onCancelar={() => setForm(null)}
        />
      </div>
    );
  }

  return (
    <div className="vn-work-sched">
      <div className="vn-work-sched-top">
        <p className="vn-work-sched-limits">{limitsLine(agendamentos ?? [], limites)}</p>
        <button
          type="button"
          className="vn-work-sched-new"
          onClick={() => {
            setNotice("");
            setError("");
            setForm({ existente: null });
          }}
        >
          <Plus size={14} aria-hidden="true" />
          {listTexts.newSchedule}
        </button>
      </div>
      {notice ? (
        <p className="vn-work-sched-note" role="status">
          {notice}
        </p>
      ) : null}
      {error ? (
        <p className="vn-work-sched-erro" role="alert">
          {error}
        </p>
      ) : null}
      {agendamentos === null ? (
        <p className="vn-work-sched-note" role="status">
          <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
          {listTexts.loading}
        </p>
      ) : agendamentos.length === 0 ? (
        error ? null : (
          <p className="vn-work-sched-note">{listTexts.empty}</p>
        )
      ) : (
        <ul className="vn-work-sched-list">
          {agendamentos.map((schedule) => {
            const zone = zoneOf(schedule);
            // The service may name a state this client does not know: it gets no state action.
            const estado: string = schedule.estado;
            const running = busy === schedule.id;
            const waiting = busy !== null;
            const open = runsOpen === schedule.id;
            return (
              <li key={schedule.id} data-estado={schedule.estado}>
                <div className="vn-work-sched-item">
                  <CalendarClock size={16} aria-hidden="true" />
                  <div>
                    <strong>{schedule.titulo}</strong>
                    <span>
                      <span className="vn-work-sched-pill">
                        {(scheduleStateLabels[schedule.estado] as string | undefined) ?? schedule.estado}
                      </span>
                      <span>{schedule.descricao + zoneSuffix(zone)}</span>
                    </span>
                    <span>{whenLine(schedule)}</span>
                  </div>
                </div>
                <div className="vn-work-sched-actions" role="group" aria-label={listLabels.actions(schedule.titulo)}>
                  {schedule.estado === "ativo" ? (
                    <button type="button" disabled={waiting} onClick={() => void setState(schedule, "pausado")}>
                      {listTexts.pause}
                    </button>
                  ) : schedule.estado === "pausado" || schedule.estado === "erro" ? (
                    <button type="button" disabled={waiting} onClick={() => void setState(schedule, "ativo")}>
                      {listTexts.resume}
                    </button>
                  ) : estado === "pendente" ? (
                    <button type="button" disabled={waiting} onClick={() => void setState(schedule, "ativo")}>
                      {listTexts.confirm}
                    </button>
                  ) : null}
                  {schedule.estado !== "pendente" ? (
                    <button type="button" disabled={waiting} onClick={() => void runNow(schedule)}>
                      {listTexts.runNow}
                    </button>
                  ) : null}
                  <button
                    type="button"
                    disabled={running}
                    onClick={() => {
                      setNotice("");
                      setError("");
                      setForm({ existente: schedule });
                    }}
                  >
                    {listTexts.edit}
                  </button>
                  <button
                    type="button"
                    aria-expanded={open}
                    onClick={() => setRunsOpen((was) => (was === schedule.id ? null : schedule.id))}
                  >
                    {listTexts.runs}
                  </button>
                  <button
                    type="button"
                    className="vn-work-sched-danger"
                    aria-label={listLabels.remove(schedule.titulo)}
                    title={listLabels.remove(schedule.titulo)}
                    disabled={waiting}
                    onClick={() => remove(schedule)}
                  >
                    <Trash2 size={14} aria-hidden="true" />
                  </button>
                </div>
                {open ? (
                  <ScheduleRuns key={`${schedule.id}:${runsRound}`} id={schedule.id} fuso={zone} onOpen={onOpen} />
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

/** The scheduled tasks: their state, next and last run, actions and runs, and the form for a new one. */
export function ScheduleList(props: ScheduleListProps) {
  const { agendamentos } = useScheduleClient();
  if (!agendamentos) return <p className="vn-work-sched-note">{listTexts.unavailable}</p>;
  return <ScheduleListBody api={agendamentos} {...props} />;
}
