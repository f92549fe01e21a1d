import { useEffect } from "react";

export const appTitle = "VadiVari";

/** The window's title follows the open conversation's, and goes back to the app's name when the screen goes. */
export function useWindowTitle(title: string | null): void {
  useEffect(() => {
    document.title = title ? `${title} — ${appTitle}` : appTitle;
    return () => {
      document.title = appTitle;
    };
  }, [title]);
}
