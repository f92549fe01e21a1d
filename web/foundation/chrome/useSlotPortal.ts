import { useContext, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { PortalsEnabledContext, WindowSlotsContext, type WindowSlots } from "./slots";

/** Renders `children` into one of the chrome's slots, in place without a chrome, or not at all while disabled. */
export function useSlotPortal(slot: keyof WindowSlots, children: ReactNode): ReactNode {
  const enabled = useContext(PortalsEnabledContext);
  const slots = useContext(WindowSlotsContext);
  if (!enabled) return null;
  if (!slots) return children;
  const element = slots[slot];
  return element ? createPortal(children, element) : null;
}
