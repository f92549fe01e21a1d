import { invoke, listen, type Unlisten } from "../foundation";

/** The deep-link service's event; its payload is a list of URL strings. */
export const deepLinkEvent = "deep-link://new-url";
/** The links the program was started with: a list of URL strings, or null. */
export const currentDeepLinksCommand = "plugin:deep-link|get_current";

function urlsOf(payload: unknown): string[] {
  if (!Array.isArray(payload)) return [];
  return payload.filter((item): item is string => typeof item === "string");
}

/**
 * Hands every link that reaches the program to `onUrl`: each one of every new-URL event, then those the program was
 * started with. Failures to subscribe or to ask are ignored. Answers the function that stops it; links that arrive
 * after it was called, or a subscription that completes after it, are dropped.
 */
export function subscribeDeepLinks(onUrl: (url: string) => void): () => void {
  // Read by the callbacks after the caller may have stopped it.
  const subscription: { active: boolean } = { active: true };
  let unlisten: Unlisten | null = null;
  void (async () => {
    try {
      const stop = await listen(deepLinkEvent, (payload) => {
        if (subscription.active) urlsOf(payload).forEach(onUrl);
      });
      if (subscription.active) unlisten = stop;
      else stop();
    } catch {
      // Outside the shell there are no links; pasting one still works.
    }
    if (!subscription.active) return;
    try {
      const current = await invoke(currentDeepLinksCommand);
      // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- it may have stopped while waiting
      if (subscription.active) urlsOf(current).forEach(onUrl);
    } catch {
      // No start-up links to take.
    }
  })();
  return () => {
    subscription.active = false;
    unlisten?.();
    unlisten = null;
  };
}
