/**
 * Puts text into a controlled text area or input as if typed: the element type's own value setter (React
 * tracks the instance's), a bubbling "input" event, the focus, and the caret at the end.
 */
export function setNativeInputValue(element: HTMLTextAreaElement | HTMLInputElement, text: string): void {
  const prototype = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  if (Object.getOwnPropertyDescriptor(prototype, "value")?.set) Reflect.set(prototype, "value", text, element);
  else element.value = text;
  element.dispatchEvent(new Event("input", { bubbles: true }));
  element.focus();
  element.setSelectionRange(text.length, text.length);
}
