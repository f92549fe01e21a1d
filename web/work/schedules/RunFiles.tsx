import { Download, Paperclip } from "lucide-react";
import { useState } from "react";
import { downloadWorkFile } from "../files/downloadWorkFile";
import type { ScheduleRun } from "../records";
import { runsLabels } from "./scheduleTexts";
import { useScheduleClient } from "./useScheduleClient";

export type RunFilesProps = {
  ficheiros: NonNullable<ScheduleRun["ficheiros"]>;
};

/** The files a run made, each a download. */
export function RunFiles({ ficheiros }: RunFilesProps) {
  const { fileBlob } = useScheduleClient();
  const [busy, setBusy] = useState<string | null>(null);
  const [failed, setFailed] = useState("");

  const download = async (file: RunFilesProps["ficheiros"][number]) => {
    if (!fileBlob || busy !== null) return;
    setBusy(file.id);
    setFailed("");
    try {
      await downloadWorkFile(fileBlob, file);
    } catch {
      setFailed(runsLabels.downloadFailed(file.nome));
    } finally {
      setBusy(null);
    }
  };

  return (
    <div className="vn-work-sched-files">
      <span>
        <Paperclip size={12} aria-hidden="true" />
        {runsLabels.files(ficheiros.length)}
      </span>
      <ul>
        {ficheiros.map((file) => (
          <li key={file.id}>
            <button
              type="button"
              aria-label={runsLabels.download(file.nome)}
              disabled={!fileBlob || busy === file.id}
              onClick={() => void download(file)}
            >
              <Download size={12} aria-hidden="true" />
              {file.nome}
            </button>
          </li>
        ))}
      </ul>
      {failed ? <p role="alert">{failed}</p> : null}
    </div>
  );
}
