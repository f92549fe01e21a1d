import { useCallback, useEffect, useRef, useState } from "react";
import { readRailCollapsed, saveRailCollapsed } from "../../foundation";

/** The sidebar's collapsed flag, kept under the key the app rail shares; read only once mounted. */
export function useSidebarCollapsed() {
  const [collapsed, setCollapsedState] = useState(false);
  const current = useRef(false);
  const setCollapsed = useCallback((next: boolean) => {
    current.current = next;
    setCollapsedState(next);
  }, []);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the stored choice is read once mounted
    setCollapsed(readRailCollapsed());
  }, [setCollapsed]);

  const toggle = useCallback(() => {
    const next = !current.current;
    saveRailCollapsed(next);
    setCollapsed(next);
  }, [setCollapsed]);

  const expand = useCallback(() => {
    saveRailCollapsed(false);
    setCollapsed(false);
  }, [setCollapsed]);

  return { collapsed, toggle, expand };
}
