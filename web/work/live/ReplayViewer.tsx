import { ChevronLeft, ChevronRight, History } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { ReplayKeyframe } from "../records";
import type { ReplayApi } from "./liveApi";
import { replayTexts } from "./liveTexts";

export type ReplayViewerProps = {
  taskId: string;
  api: ReplayApi;
  className?: string;
  onCarregado?: (count: number) => void;
};

type Loaded = { readonly taskId: string; readonly frames: readonly ReplayKeyframe[] };
type Shot = { readonly key: string; readonly src: string | null };

const TIME = new Intl.DateTimeFormat("pt-PT", {
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
  hourCycle: "h23",
});

function timeOf(at: string): string {
  const date = new Date(at);
  return Number.isNaN(date.getTime()) ? "" : TIME.format(date);
}

/** The image as a data URL, read through a FileReader (which every engine the app runs in has). */
function dataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === "string") resolve(reader.result);
      else reject(new Error("no data URL"));
    };
    reader.onerror = () => reject(reader.error ?? new Error("unreadable"));
    reader.readAsDataURL(blob.type ? blob : new Blob([blob], { type: "image/jpeg" }));
  });
}

function readKeyframes(raw: readonly unknown[]): ReplayKeyframe[] {
  return raw.flatMap((item) => {
    if (typeof item !== "object" || item === null) return [];
    const { seq, at, label } = item as Record<string, unknown>;
    if (typeof seq !== "number" || !Number.isFinite(seq)) return [];
    return [{ seq, at: typeof at === "string" ? at : "", label: typeof label === "string" ? label : "" }];
  });
}

/** The key moments of a finished task's browser, stepped through with a slider. */
export function ReplayViewer({ taskId, api, className, onCarregado }: ReplayViewerProps) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [index, setIndex] = useState<number | null>(null);
  const [shot, setShot] = useState<Shot | null>(null);
  // Loaded once per task: a new report callback does not reload.
  const report = useRef(onCarregado);
  useEffect(() => {
    report.current = onCarregado;
  }, [onCarregado]);

  useEffect(() => {
    let wanted = true;
    api.keyframes(taskId).then(
      (raw) => {
        if (!wanted) return;
        const frames = readKeyframes(Array.isArray(raw) ? raw : []);
        setLoaded({ taskId, frames });
        report.current?.(frames.length);
      },
      () => {
        if (!wanted) return;
        setLoaded({ taskId, frames: [] });
        report.current?.(0);
      },
    );
    return () => {
      wanted = false;
    };
  }, [api, taskId]);

  const frames = loaded?.taskId === taskId ? loaded.frames : [];
  const at = Math.min(index ?? frames.length - 1, frames.length - 1);
  const current = at >= 0 ? frames[at] : undefined;
  const key = current ? `${taskId}\n${current.seq}` : "";

  useEffect(() => {
    if (!current) return;
    let wanted = true;
    const shotKey = `${taskId}\n${current.seq}`;
    api
      .keyframe(taskId, current.seq)
      .then(dataUrl)
      .then(
        (src) => {
          if (wanted) setShot({ key: shotKey, src });
        },
        () => {
          if (wanted) setShot({ key: shotKey, src: null });
        },
      );
    return () => {
      wanted = false;
    };
  }, [api, taskId, current]);

  if (!current) return null;
  const n = frames.length;
  const text = replayTexts.step(at + 1, n, current.label);
  const shown = shot?.key === key ? shot : null;
  return (
    <section className={["vn-work-replay", className ?? ""].filter(Boolean).join(" ")} aria-label={replayTexts.section}>
      <p className="vn-work-replay-title">
        <History size={14} aria-hidden="true" />
        {replayTexts.title}
      </p>
      {shown?.src ? <img src={shown.src} alt={text} /> : null}
      <div className="vn-work-replay-controls">
        <button type="button" aria-label={replayTexts.previous} disabled={at === 0} onClick={() => setIndex(at - 1)}>
          <ChevronLeft size={16} aria-hidden="true" />
        </button>
        <input
          type="range"
          min={0}
          max={n - 1}
          value={at}
          aria-label={replayTexts.slider}
          aria-valuetext={text}
          onChange={(event) => setIndex(Number(event.target.value))}
        />
        <button type="button" aria-label={replayTexts.next} disabled={at === n - 1} onClick={() => setIndex(at + 1)}>
          <ChevronRight size={16} aria-hidden="true" />
        </button>
      </div>
      <small>{[current.label, timeOf(current.at), `${at + 1}/${n}`].filter((part) => part !== "").join(" · ")}</small>
      <small>{replayTexts.note}</small>
      {shown && shown.src === null ? <p role="alert">{replayTexts.gone}</p> : null}
    </section>
  );
}
