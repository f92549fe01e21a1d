// The chat screen's keyboard: what the shortcuts dialog lists, and what a key press on the window does.

export type ShortcutEntry = { key: string; meaning: string };

export const shortcutList: readonly ShortcutEntry[] = [
  { key: "⌘K", meaning: "Pesquisar em todas as conversas" },
  { key: "⌘⇧O", meaning: "Nova conversa" },
  { key: "⌘/", meaning: "Esta lista de atalhos" },
  { key: "Enter", meaning: "Enviar mensagem" },
  { key: "Shift+Enter", meaning: "Nova linha" },
  { key: "/", meaning: "Comandos rápidos no composer" },
  { key: "Esc", meaning: "Fechar painéis" },
  { key: "Começar a escrever", meaning: "Foca o composer automaticamente" },
  { key: "⌘↵", meaning: "VornWork: começar o plano ou permitir a ação" },
  { key: "⌘.", meaning: "VornWork: parar a tarefa" },
  { key: "⌘⇧E", meaning: "VornWork: editar o pedido" },
];

export type ShortcutAction = "newChat" | "globalSearch" | "toggleShortcuts" | "closeSidebar" | "focusComposer";

export type KeyPress = Pick<
  KeyboardEvent,
  "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey" | "defaultPrevented" | "isComposing"
>;

export type KeyContext = {
  /** A dialog element is open (the settings, an attachment's preview). */
  dialogOpen: boolean;
  /** One of the chat's own modal dialogs is open; only the shortcut list's own toggle still works. */
  modalOpen: boolean;
  /** The focus is in a field that takes typing (input, text area, select, editable element). */
  typingTarget: boolean;
  /** The narrow-screen sidebar is open. */
  sidebarOpen: boolean;
};

/** What a key press on the window asks the chat screen to do, or null to leave it alone. */
export function shortcutAction(press: KeyPress, context: KeyContext): ShortcutAction | null {
  if (press.defaultPrevented || press.isComposing || context.dialogOpen) return null;
  const command = press.ctrlKey || press.metaKey;
  const key = press.key.toLowerCase();
  if (command && !press.altKey && !press.shiftKey && key === "/") return "toggleShortcuts";
  if (context.modalOpen) return null;
  if (command && !press.altKey) {
    if (press.shiftKey && key === "o") return "newChat";
    if (!press.shiftKey && key === "k") return "globalSearch";
  }
  if (press.key === "Escape") return context.sidebarOpen ? "closeSidebar" : null;
  if (command || press.altKey || Array.from(press.key).length !== 1) return null;
  return context.typingTarget ? null : "focusComposer";
}

/** True for an element that takes typed text itself. */
export function isTypingTarget(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLElement && element.isContentEditable) return true;
  return element.matches("input, textarea, select, [contenteditable]:not([contenteditable='false'])");
}

/** True while a dialog element is open in the document. */
export function dialogElementOpen(root: ParentNode = document): boolean {
  return root.querySelector("dialog[open]") !== null;
}

/** True while one of the chat's own modal dialogs is open. */
export function chatModalOpen(root: ParentNode = document): boolean {
  return root.querySelector(".vn-modal[aria-modal='true']") !== null;
}
