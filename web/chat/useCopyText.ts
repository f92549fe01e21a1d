import { useCallback, useEffect, useRef, useState } from "react";
import { useOptionalPlatform } from "../foundation";

const copiedMs = 1500;

/**
 * Copies a text and keeps `copied` true for a moment after it succeeded. Model text also shows outside the chat's
 * providers; there the browser's clipboard serves. A failed copy changes nothing.
 */
export function useCopyText(): { copied: boolean; copy: (text: string) => void } {
  const platform = useOptionalPlatform();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const copy = useCallback(
    (text: string) => {
      const write = async () => {
        if (platform) return platform.copyText(text);
        // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- absent outside a secure context
        if (!navigator.clipboard) throw new Error("clipboard");
        return navigator.clipboard.writeText(text);
      };
      write().then(
        () => {
          if (timer.current !== null) clearTimeout(timer.current);
          setCopied(true);
          timer.current = setTimeout(() => {
            timer.current = null;
            setCopied(false);
          }, copiedMs);
        },
        () => undefined,
      );
    },
    [platform],
  );

  return { copied, copy };
}
