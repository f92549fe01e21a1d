import { useEffect } from "react";

/** Ctrl or Cmd with "," opens the settings, while `active`. */
export function useSettingsShortcut(active: boolean, openSettings: () => void): void {
  useEffect(() => {
    if (!active) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key === ",") {
        event.preventDefault();
        openSettings();
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [active, openSettings]);
}
