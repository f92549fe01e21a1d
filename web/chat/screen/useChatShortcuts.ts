import { useEffect, type RefObject } from "react";
import { chatModalOpen, dialogElementOpen, isTypingTarget, shortcutAction, type ShortcutAction } from "./shortcuts";
import { useLatest } from "../../foundation";

export type ChatShortcutHandlers = {
  sidebarOpen: boolean;
  composerRef: RefObject<HTMLTextAreaElement | null>;
  onNewChat: () => void;
  onGlobalSearch: () => void;
  onToggleShortcuts: () => void;
  onCloseSidebar: () => void;
};

/** The chat screen's keys on the window: new chat, global search, the shortcut list, and typing into the composer. */
export function useChatShortcuts(handlers: ChatShortcutHandlers): void {
  const latest = useLatest(handlers);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const current = latest.current;
      const action: ShortcutAction | null = shortcutAction(event, {
        dialogOpen: dialogElementOpen(),
        modalOpen: chatModalOpen(),
        typingTarget: isTypingTarget(document.activeElement),
        sidebarOpen: current.sidebarOpen,
      });
      switch (action) {
        case null:
          return;
        case "focusComposer":
          // The key itself goes on to the composer, so typing starts there.
          current.composerRef.current?.focus();
          return;
        case "closeSidebar":
          current.onCloseSidebar();
          return;
        case "newChat":
          event.preventDefault();
          current.onNewChat();
          return;
        case "globalSearch":
          event.preventDefault();
          current.onGlobalSearch();
          return;
        case "toggleShortcuts":
          event.preventDefault();
          current.onToggleShortcuts();
          return;
        default: {
          const unknown: never = action;
          return unknown;
        }
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [latest]);
}
