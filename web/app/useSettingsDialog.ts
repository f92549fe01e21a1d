import { useCallback, useState } from "react";

/** The settings dialog's state: open or closed, and the section it shows. */
export function useSettingsDialog() {
  const [open, setOpen] = useState(false);
  const [section, setSection] = useState("general");

  const openSettings = useCallback((at: string = "general") => {
    setSection(at);
    setOpen(true);
  }, []);
  const close = useCallback(() => setOpen(false), []);

  return { open, section, openSettings, close };
}
