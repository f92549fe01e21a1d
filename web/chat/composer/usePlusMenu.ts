import { useEffect } from "react";
import { useMenu } from "../../foundation";

/** The "+" menu: a menu of the foundation's kind that also closes when the slot that fills it goes away. */
export function usePlusMenu(available: boolean) {
  const menu = useMenu();
  const { open, close } = menu;
  useEffect(() => {
    if (!available && open) close();
  }, [available, open, close]);
  return menu;
}
