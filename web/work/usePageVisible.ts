import { useEffect, useState } from "react";
import { isPageVisible } from "./pageVisibility";

/** Whether the page is visible, updated on every visibility change. */
export function usePageVisible(): boolean {
  const [visible, setVisible] = useState(isPageVisible);
  useEffect(() => {
    if (typeof document === "undefined") return;
    const update = () => setVisible(isPageVisible());
    update();
    document.addEventListener("visibilitychange", update);
    return () => document.removeEventListener("visibilitychange", update);
  }, []);
  return visible;
}
