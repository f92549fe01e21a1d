import type { ReactNode } from "react";
import { ToolbarSlot } from "../chrome/ToolbarSlot";
import type { Shell } from "./shell";
import { ToastViewport } from "../ui/ToastViewport";
import { AppRail } from "./AppRail";

export type AppFrameProps = { shell: Shell; title: string; subtitle?: string; children?: ReactNode };

/** The layout of the full pages other than the chat: the rail, the toolbar in the title bar and the content. */
export function AppFrame({ shell, title, subtitle, children }: AppFrameProps) {
  return (
    <div className="vn-app-frame">
      <AppRail shell={shell} />
      <main className="vn-app-main">
        <ToolbarSlot>
          <div className="vn-page-toolbar">
            <span>{title}</span>
            <span className="vn-toolbar-caption">O teu espaço VadiVari</span>
          </div>
        </ToolbarSlot>
        <div className="vn-app-scroll">
          <div className="vn-app-content">
            <header className="vn-page-hero">
              <div>
                <h1>{title}</h1>
                {subtitle ? <p>{subtitle}</p> : null}
              </div>
            </header>
            <div className="vn-page-body">{children}</div>
          </div>
        </div>
      </main>
      {/* Its pages' failures (saving, downloading) must be seen here too. */}
      <ToastViewport />
    </div>
  );
}
