import { Loader2 } from "lucide-react";
import { MarkdownView } from "../../chat/markdown/MarkdownView";
import { ExternalLink } from "../activity/ExternalLink";
import { Favicon } from "../activity/Favicon";
import { shortUrl } from "../format";
import type { TaskDisplay } from "./deriveTaskDisplay";
import { linkSources } from "./taskResult";
import { viewTexts } from "./viewTexts";

export type TaskResultProps = {
  resultText: string;
  display: Pick<TaskDisplay, "draft" | "gaps" | "sources">;
  working: boolean;
};

/** The result with its numbered sources linked (or the answer being written), what may be missing, the pages read. */
export function TaskResult({ resultText, display, working }: TaskResultProps) {
  return (
    <>
      {resultText ? (
        <div className="vn-work-result">
          <MarkdownView text={linkSources(resultText)} />
        </div>
      ) : display.draft !== null ? (
        <div className="vn-work-result is-rascunho" aria-busy="true">
          <MarkdownView text={display.draft} />
          <p className="vn-work-writing" role="status">
            <Loader2 size={14} className="vn-work-spin" aria-hidden="true" />
            {viewTexts.writing}
          </p>
        </div>
      ) : null}
      {!working && display.gaps.length > 0 ? (
        <p className="vn-work-gaps">{viewTexts.gaps + display.gaps.join("; ")}</p>
      ) : null}
      {display.sources.length > 0 ? (
        <nav className="vn-work-sources" aria-label={viewTexts.sources}>
          {display.sources.map((page) => (
            <span key={page.url} title={page.titulo || page.url}>
              <ExternalLink url={page.url}>
                <Favicon url={page.url} />
                {shortUrl(page.url, 32)}
              </ExternalLink>
            </span>
          ))}
        </nav>
      ) : null}
    </>
  );
}
