import { useState } from "react";
import type { ReplayApi } from "./liveApi";
import { replayTexts } from "./liveTexts";
import { ReplayViewer } from "./ReplayViewer";

export type ReplayPanelProps = {
  taskId: string;
  api: ReplayApi;
  screenshot?: string | null;
  onCarregado?: (count: number) => void;
};

/** The replay, or the last screenshot for a task that kept no key moments. */
export function ReplayPanel({ taskId, api, screenshot, onCarregado }: ReplayPanelProps) {
  const [count, setCount] = useState<number | null>(null);
  return (
    <>
      <ReplayViewer
        taskId={taskId}
        api={api}
        onCarregado={(n) => {
          setCount(n);
          onCarregado?.(n);
        }}
      />
      {count === 0 && screenshot ? (
        <figure className="vn-work-viewer-shot">
          <img src={`data:image/jpeg;base64,${screenshot}`} alt={replayTexts.lastShotAlt} />
          <figcaption>{replayTexts.lastShotCaption}</figcaption>
        </figure>
      ) : null}
    </>
  );
}
