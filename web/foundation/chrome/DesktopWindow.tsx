import { Minus, Square, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { isInsideShell } from "../bridge";
import { toast } from "../ui/toasts";
import { chromePressAction } from "./dragRule";
import { isMacPlatform } from "./platformKind";
import { WindowSlotsContext, type WindowSlots } from "./slots";
import { useChromeRoom } from "./useChromeRoom";
import { isWindowFullscreen, onWindowResized, runWindowAction, type WindowAction } from "./windowService";

export const windowControlFailedText = "Não foi possível controlar a janela.";

function windowAction(action: WindowAction): void {
  if (!isInsideShell()) return;
  runWindowAction(action).catch(() => toast.error(windowControlFailedText));
}

/** Follows the window's full-screen state inside the shell; stays false elsewhere. */
function useFullscreen(): boolean {
  const [fullscreen, setFullscreen] = useState(false);
  useEffect(() => {
    if (!isInsideShell()) return;
    let live = true;
    let unlisten: (() => void) | undefined;
    const query = () => {
      isWindowFullscreen().then(
        (value) => {
          if (live) setFullscreen(value);
        },
        () => undefined,
      );
    };
    query();
    onWindowResized(query).then(
      (stop) => {
        // The subscription may come back after the unmount: end it at once then.
        if (live) unlisten = stop;
        else stop();
      },
      () => undefined,
    );
    return () => {
      live = false;
      unlisten?.();
    };
  }, []);
  return fullscreen;
}

/** The main window's own frame: the title bar with its slots and window buttons, and the content below. */
export function DesktopWindow({ children, acessorio }: { children?: ReactNode; acessorio?: ReactNode }) {
  // Callback refs as state: the slots become known on the render after the first.
  const [sidebar, setSidebar] = useState<HTMLElement | null>(null);
  const [toolbar, setToolbar] = useState<HTMLElement | null>(null);
  const slots = useMemo<WindowSlots>(() => ({ sidebar, toolbar }), [sidebar, toolbar]);
  const fullscreen = useFullscreen();
  const [mac] = useState(isMacPlatform);

  // A native listener: what pages portal into the slots sits in this bar in the document, not in the React tree.
  const chromeRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const bar = chromeRef.current;
    if (!bar) return;
    const onMouseDown = (event: MouseEvent) => {
      const action = chromePressAction(event);
      if (!action) return;
      event.preventDefault();
      windowAction(action === "toggle-maximize" ? "toggle_maximize" : "start_dragging");
    };
    bar.addEventListener("mousedown", onMouseDown);
    return () => bar.removeEventListener("mousedown", onMouseDown);
  }, []);
  useChromeRoom(chromeRef);

  const classes = ["vn-desktop-window", mac ? "is-mac" : "is-windows"];
  if (fullscreen) classes.push("is-fullscreen");

  return (
    <WindowSlotsContext.Provider value={slots}>
      <div className={classes.join(" ")}>
        <div className="vn-window-chrome" ref={chromeRef}>
          <div className="vn-window-sidebar-slot" ref={setSidebar} />
          <div className="vn-window-toolbar-slot" ref={setToolbar} />
          {acessorio ? <div className="vn-window-acessorio">{acessorio}</div> : null}
          {mac ? null : (
            <div className="vn-window-controls">
              <button type="button" aria-label="Minimizar janela" onClick={() => windowAction("minimize")}>
                <Minus size={15} aria-hidden="true" />
              </button>
              <button
                type="button"
                aria-label="Maximizar ou restaurar janela"
                onClick={() => windowAction("toggle_maximize")}
              >
                <Square size={12} aria-hidden="true" />
              </button>
              <button type="button" aria-label="Fechar janela" onClick={() => windowAction("close")}>
                <X size={17} aria-hidden="true" />
              </button>
            </div>
          )}
        </div>
        <div className="vn-window-content">{children}</div>
      </div>
    </WindowSlotsContext.Provider>
  );
}
