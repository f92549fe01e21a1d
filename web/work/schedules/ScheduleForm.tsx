import { CircleAlert } from "lucide-react";
import { useEffect, useId, useMemo, useRef, useState, type SyntheticEvent } from "react";
import { userFacingMessage } from "../../foundation";
import { schedulePresets } from "../cron/cronTables";
import { schedulePreview } from "../cron/schedulePreview";
import { formatNumber } from "../format";
import { ConnectorChips } from "../pickers/ConnectorChips";
import { useWorkConnectors } from "../pickers/useWorkConnectors";
import type { ScheduleLimits, WorkSchedule } from "../records";
import { formLabels, formTexts } from "./scheduleTexts";
import {
  canSave,
  platformTimeZone,
  scheduleBody,
  startingValues,
  zoneChoices,
  type ScheduleFormValues,
  type ScheduleInitial,
} from "./scheduleValues";
import { useScheduleClient } from "./useScheduleClient";

const TITLE_MAX = 80;
const GOAL_MAX = 4000;

export type ScheduleFormProps = {
  inicial?: ScheduleInitial | null;
  existente?: WorkSchedule | null;
  limites?: ScheduleLimits | null;
  onGuardado: (schedule: WorkSchedule) => void;
  onCancelar: () => void;
};

type RadioProps<T extends string> = {
  name: string;
  value: T;
  current: string;
  label: string;
  hint?: string;
  onPick: (value: T) => void;
};

function Radio<T extends string>({ name, value, current, label, hint, onPick }: RadioProps<T>) {
  return (
    <label className="vn-work-sched-radio">
      <input type="radio" name={name} value={value} checked={current === value} onChange={() => onPick(value)} />
      <span>
        {hint ? <b>{label}</b> : label}
        {hint}
      </span>
    </label>
  );
}

/** Creates a schedule or edits one: when it runs, what it does, how its actions are approved. */
export function ScheduleForm({ inicial, existente, limites, onGuardado, onCancelar }: ScheduleFormProps) {
  const { agendamentos } = useScheduleClient();
  const connectors = useWorkConnectors();
  const [values, setValues] = useState<ScheduleFormValues>(() => startingValues(existente, inicial));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const form = useRef<HTMLFormElement>(null);
  const title = useRef<HTMLInputElement>(null);
  const alive = useRef(true);
  const ids = useId();
  const editing = Boolean(existente);

  useEffect(() => {
    alive.current = true;
    const node = form.current;
    // Test pages without layout have no scrollIntoView.
    if (node && "scrollIntoView" in node) node.scrollIntoView({ block: "start" });
    title.current?.focus({ preventScroll: true });
    return () => {
      alive.current = false;
    };
  }, []);

  const { cron, fusoHorario } = values;
  const preview = useMemo(() => schedulePreview(cron, fusoHorario, limites), [cron, fusoHorario, limites]);
  const zones = useMemo(() => zoneChoices(fusoHorario, platformTimeZone()), [fusoHorario]);
  const previewError = "erro" in preview ? preview.erro : "";

  const set = <K extends keyof ScheduleFormValues>(key: K, value: ScheduleFormValues[K]) =>
    setValues((was) => ({ ...was, [key]: value }));

  const submit = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (saving || !agendamentos || !canSave(values, saving)) return;
    if (previewError !== "") {
      setError(previewError);
      return;
    }
    setSaving(true);
    setError("");
    const body = scheduleBody(values, inicial) as unknown as Record<string, unknown>;
    try {
      const saved = existente ? await agendamentos.atualizar(existente.id, body) : await agendamentos.criar(body);
      if (!alive.current) return;
      setSaving(false);
      onGuardado(saved);
    } catch (failure) {
      if (!alive.current) return;
      setSaving(false);
      setError(userFacingMessage(failure, formTexts.saveFailed));
    }
  };

  return (
    <form
      ref={form}
      className="vn-work-sched-form"
      aria-label={editing ? formTexts.editTitle : formTexts.newTitle}
      onSubmit={(event) => void submit(event)}
      onKeyDown={(event) => {
        // Escape gives the form up, as "Cancelar" does; no panel around it closes as well.
        if (event.key !== "Escape" || saving) return;
        event.preventDefault();
        event.stopPropagation();
        onCancelar();
      }}
    >
      <label htmlFor={`${ids}-titulo`}>{formTexts.title}</label>
      <input
        ref={title}
        id={`${ids}-titulo`}
        type="text"
        required
        maxLength={TITLE_MAX}
        placeholder={formTexts.titlePlaceholder}
        value={values.titulo}
        onChange={(e) => set("titulo", e.target.value)}
      />
      <label htmlFor={`${ids}-objetivo`}>{formTexts.goal}</label>
      <textarea
        id={`${ids}-objetivo`}
        required
        maxLength={GOAL_MAX}
        rows={3}
        placeholder={formTexts.goalPlaceholder}
        value={values.objetivo}
        onChange={(e) => set("objetivo", e.target.value)}
      />
      <fieldset>
        <legend>{formTexts.when}</legend>
        <div className="vn-work-sched-presets" role="radiogroup" aria-label={formTexts.presets}>
          {schedulePresets.map((preset) => (
            <button
              key={preset.id}
              type="button"
              role="radio"
              aria-checked={!values.personalizado && values.cron === preset.cron}
              onClick={() => setValues((was) => ({ ...was, cron: preset.cron, personalizado: false }))}
            >
              {preset.label}
            </button>
          ))}
          <button
            type="button"
            role="radio"
            aria-checked={values.personalizado}
            onClick={() => set("personalizado", true)}
          >
            {formTexts.custom}
          </button>
        </div>
        {values.personalizado ? (
          <>
            <label htmlFor={`${ids}-cron`}>{formTexts.cron}</label>
            <input
              id={`${ids}-cron`}
              type="text"
              className="vn-work-sched-cron"
              spellCheck={false}
              autoComplete="off"
              autoCapitalize="off"
              aria-invalid={previewError !== ""}
              value={values.cron}
              onChange={(e) => set("cron", e.target.value)}
            />
          </>
        ) : null}
        <label htmlFor={`${ids}-fuso`}>{formTexts.zone}</label>
        <select id={`${ids}-fuso`} value={values.fusoHorario} onChange={(e) => set("fusoHorario", e.target.value)}>
          {zones.map((zone) => (
            <option key={zone.value} value={zone.value}>
              {zone.label}
            </option>
          ))}
        </select>
        <div className="vn-work-sched-preview" aria-live="polite">
          {"erro" in preview ? (
            <p className="vn-work-sched-erro" role="alert">
              {preview.erro}
            </p>
          ) : (
            <>
              <strong>{preview.descricao}</strong>
              <span>
                {formTexts.nextRuns}
                {preview.proximas}
              </span>
              {preview.frequente ? (
                <p role="alert">{formLabels.frequent(formatNumber(preview.intervaloMinimoMin))}</p>
              ) : null}
            </>
          )}
        </div>
      </fieldset>
      <fieldset>
        <legend>{formTexts.approval}</legend>
        <Radio
          name={`${ids}-aprovacao`}
          value="automatico"
          current={values.modoAprovacao}
          label={formTexts.auto}
          hint={formTexts.autoHint}
          onPick={(mode) => set("modoAprovacao", mode)}
        />
        <Radio
          name={`${ids}-aprovacao`}
          value="manual"
          current={values.modoAprovacao}
          label={formTexts.manual}
          hint={formTexts.manualHint}
          onPick={(mode) => set("modoAprovacao", mode)}
        />
      </fieldset>
      <label htmlFor={`${ids}-sites`}>{formTexts.sites}</label>
      <textarea
        id={`${ids}-sites`}
        rows={2}
        spellCheck={false}
        placeholder={formTexts.sitesPlaceholder}
        value={values.sites}
        onChange={(e) => set("sites", e.target.value)}
      />
      {connectors ? (
        <ConnectorChips
          conectores={connectors}
          selecionados={values.conectores}
          onChange={(chosen) => set("conectores", chosen)}
          disabled={saving}
        />
      ) : null}
      <div className="vn-work-sched-row">
        <fieldset>
          <legend>{formTexts.session}</legend>
          <Radio
            name={`${ids}-sessao`}
            value="nova"
            current={values.politicaSessao}
            label={formTexts.sessionNew}
            onPick={(policy) => set("politicaSessao", policy)}
          />
          <Radio
            name={`${ids}-sessao`}
            value="continuar"
            current={values.politicaSessao}
            label={formTexts.sessionKeep}
            onPick={(policy) => set("politicaSessao", policy)}
          />
        </fieldset>
        <fieldset>
          <legend>{formTexts.model}</legend>
          <Radio
            name={`${ids}-marca`}
            value="tiska"
            current={values.marca}
            label={formTexts.modelTiska}
            onPick={(brand) => set("marca", brand)}
          />
          <Radio
            name={`${ids}-marca`}
            value="orvan"
            current={values.marca}
            label={formTexts.modelOrvan}
            onPick={(brand) => set("marca", brand)}
          />
        </fieldset>
      </div>
      <fieldset>
        <legend>{formTexts.notices}</legend>
        <label className="vn-work-sched-radio">
          <input type="checkbox" checked={values.fim} onChange={(e) => set("fim", e.target.checked)} />
          <span>{formTexts.noticeEnd}</span>
        </label>
        <label className="vn-work-sched-radio">
          <input
            type="checkbox"
            checked={values.precisaDeMim}
            onChange={(e) => set("precisaDeMim", e.target.checked)}
          />
          <span>{formTexts.noticeNeedsMe}</span>
        </label>
      </fieldset>
      {error ? (
        <p className="vn-work-sched-erro" role="alert">
          <CircleAlert size={14} aria-hidden="true" />
          <span>{error}</span>
        </p>
      ) : null}
      <div className="vn-work-sched-actions">
        <button type="button" disabled={saving} onClick={onCancelar}>
          {formTexts.cancel}
        </button>
        <button type="submit" disabled={!canSave(values, saving)}>
          {saving ? formTexts.saving : editing ? formTexts.saveEdit : formTexts.create}
        </button>
      </div>
    </form>
  );
}
