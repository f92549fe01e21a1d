import { useEffect } from "react";
import { openUrl } from "../foundation";

const outsideSchemes: ReadonlySet<string> = new Set(["http:", "https:", "mailto:"]);

/** The outside address a click on a link leads to, or null when the click keeps its default. */
export function outsideLinkOf(target: EventTarget | null, pageOrigin: string): string | null {
  if (!(target instanceof Element)) return null;
  const anchor = target.closest("a");
  if (!(anchor instanceof HTMLAnchorElement) || anchor.href === "") return null;
  let url: URL;
  try {
    url = new URL(anchor.href);
  } catch {
    return null;
  }
  if (!outsideSchemes.has(url.protocol) || url.origin === pageOrigin) return null;
  return anchor.href;
}

/** Sends clicks on links to other origins to the system browser, whoever is signed in. */
export function useOutsideLinks(): void {
  useEffect(() => {
    const onClick = (event: MouseEvent) => {
      const href = outsideLinkOf(event.target, window.location.origin);
      if (href === null) return;
      event.preventDefault();
      openUrl(href).catch(() => undefined);
    };
    document.addEventListener("click", onClick, true);
    return () => document.removeEventListener("click", onClick, true);
  }, []);
}
