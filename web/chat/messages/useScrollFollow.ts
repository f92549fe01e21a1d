import { useCallback, useEffect, useRef, useState } from "react";

const nearEnd = 80;

function scrollToEnd(scroller: HTMLElement): void {
  scroller.scrollTop = scroller.scrollHeight;
}

/**
 * Follows the end of the thread while the user is there: the view counts as at the end when it is less than 80 px
 * from the bottom, measured on every scroll; while it is, every change of the log's size scrolls to the bottom.
 */
export function useScrollFollow() {
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const [log, setLog] = useState<HTMLDivElement | null>(null);
  const [atBottom, setAtBottom] = useState(true);
  const atBottomRef = useRef(true);

  const jump = useCallback(() => {
    if (scroller) scrollToEnd(scroller);
  }, [scroller]);

  useEffect(() => {
    if (!scroller) return;
    const onScroll = () => {
      const distance = scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight;
      atBottomRef.current = distance < nearEnd;
      setAtBottom(atBottomRef.current);
    };
    scroller.addEventListener("scroll", onScroll, { passive: true });
    return () => scroller.removeEventListener("scroll", onScroll);
  }, [scroller]);

  useEffect(() => {
    if (!log || typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(() => {
      if (atBottomRef.current) jump();
    });
    observer.observe(log);
    return () => observer.disconnect();
  }, [log, jump]);

  const scrollToBottom = useCallback(() => {
    atBottomRef.current = true;
    setAtBottom(true);
    jump();
  }, [jump]);

  // As measured by the last scroll, not as last rendered: a size observer reads it between the two.
  const following = useCallback(() => atBottomRef.current, []);

  return { ref: setScroller, logRef: setLog, atBottom, following, scrollToBottom };
}
