import { useCallback, useEffect, useRef, useState } from "react";
import { useOptionalPlatform } from "../foundation";
import { copiedMs, writeClipboard } from "./copyText";

/** Copies a text and keeps `copied` true for a moment after it succeeded. A failed copy changes nothing. */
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
      writeClipboard(platform, text).then(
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
