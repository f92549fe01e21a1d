import { setAppTheme, syncWindowChrome } from "../shellServices";

export type Theme = "system" | "light" | "dark";

export const themeKey = "vadivari.desktop-theme";

export const themeOptions: ReadonlyArray<{ value: Theme; label: string }> = Object.freeze([
  { value: "system", label: "Sistema" },
  { value: "light", label: "Claro" },
  { value: "dark", label: "Escuro" },
]);

export function readTheme(): Theme {
  try {
    const stored = window.localStorage.getItem(themeKey);
    return stored === "light" || stored === "dark" ? stored : "system";
  } catch {
    return "system";
  }
}

/**
 * Applies the theme to the document and keeps it, then asks the shell to follow it (its app theme, then the window
 * chrome). The shell's answers are not waited for; outside the shell both calls fail quietly.
 */
export function applyTheme(theme: Theme): Promise<void> {
  const root = document.documentElement;
  if (theme === "system") root.removeAttribute("data-theme");
  else root.setAttribute("data-theme", theme);
  try {
    if (theme === "system") window.localStorage.removeItem(themeKey);
    else window.localStorage.setItem(themeKey, theme);
  } catch {
    // Storage refused: the theme holds for this run only.
  }
  return setAppTheme(theme === "system" ? null : theme)
    .then(syncWindowChrome, () => undefined)
    .catch(() => undefined);
}
