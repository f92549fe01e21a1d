import { Globe, Hand, History } from "lucide-react";
import { shortUrl } from "../format";
import { thumbLabels, thumbTexts, type ThumbState } from "./liveTexts";

export type BrowserThumbProps = {
  screenshot: string | null;
  url?: string;
  estado: ThumbState;
  onOpen: () => void;
};

/** The task's browser in small inside the task view; a press opens it over the window. */
export function BrowserThumb({ screenshot, url, estado, onOpen }: BrowserThumbProps) {
  const label = thumbLabels[estado];
  const finished = estado === "terminada";
  const aria = finished ? thumbTexts.finished : thumbTexts.open(label);
  if (!screenshot) {
    return (
      <button
        type="button"
        className="vn-work-thumb is-compact"
        data-estado={estado}
        aria-label={aria}
        onClick={onOpen}
      >
        {finished ? <History size={15} aria-hidden="true" /> : <Globe size={15} aria-hidden="true" />}
        <span className="vn-work-thumb-label">
          {estado === "ao-vivo" ? (
            <>
              <span className="vn-work-thumb-dot" aria-hidden="true" />
              {thumbTexts.compactLive}
            </>
          ) : (
            label
          )}
        </span>
        {url ? <span className="vn-work-thumb-url">{shortUrl(url, 36)}</span> : null}
      </button>
    );
  }
  return (
    <button type="button" className="vn-work-thumb" data-estado={estado} aria-label={aria} onClick={onOpen}>
      <span className="vn-work-thumb-frame">
        <img src={`data:image/jpeg;base64,${screenshot}`} alt="" />
        <span className="vn-work-thumb-badge">
          {finished ? (
            <History size={12} aria-hidden="true" />
          ) : estado === "ao-vivo" ? (
            <span className="vn-work-thumb-dot" aria-hidden="true" />
          ) : (
            <Hand size={12} aria-hidden="true" />
          )}
          {label}
        </span>
      </span>
      {url ? <span className="vn-work-thumb-url">{shortUrl(url, 44)}</span> : null}
    </button>
  );
}
