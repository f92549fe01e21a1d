import { createContext } from "react";

/** The chrome's two slot elements; each is null until the element exists. */
export type WindowSlots = { sidebar: HTMLElement | null; toolbar: HTMLElement | null };

/** Absent (null) when no `DesktopWindow` is above. */
export const WindowSlotsContext = createContext<WindowSlots | null>(null);

/** False for a screen that must not render into the title bar (a hidden coding screen). */
export const PortalsEnabledContext = createContext<boolean>(true);
