import {
  useEffect,
  useRef,
  type ClipboardEvent,
  type CompositionEvent,
  type InputEvent,
  type KeyboardEvent,
  type RefObject,
} from "react";
import type { LiveInput } from "../records";
import { arrivesAsText, keyCommand } from "./liveInput";

export interface KeyboardInput {
  /** The hidden field that takes the keys and the text. */
  readonly keyboard: RefObject<HTMLTextAreaElement | null>;
  readonly fieldHandlers: {
    readonly onKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
    readonly onInput: (event: InputEvent<HTMLTextAreaElement>) => void;
    readonly onCompositionStart: () => void;
    readonly onCompositionEnd: (event: CompositionEvent<HTMLTextAreaElement>) => void;
    readonly onPaste: (event: ClipboardEvent<HTMLTextAreaElement>) => void;
  };
}

function finePointer(): boolean {
  if (typeof window.matchMedia !== "function") return true;
  const fine = window.matchMedia("(pointer: fine)");
  const coarse = window.matchMedia("(pointer: coarse)");
  return fine.matches || !coarse.matches;
}

/**
 * The hidden keyboard field of the live browser: keys go as keys, typed, composed and pasted text as text, and
 * Shift+Esc leaves the field for the return button. It takes the focus when control passes to the user on a
 * device with a fine pointer, where a software keyboard would not pop up over the frame.
 */
export function useKeyboardInput(
  userControls: boolean,
  queueInput: (input: LiveInput) => void,
  queueText: (text: string) => void,
  handBack: RefObject<HTMLButtonElement | null>,
): KeyboardInput {
  const keyboard = useRef<HTMLTextAreaElement>(null);
  const composing = useRef(false);

  useEffect(() => {
    if (userControls && finePointer()) keyboard.current?.focus();
  }, [userControls]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const native = event.nativeEvent;
    if (native.isComposing || composing.current || event.key === "Dead" || event.key === "Process") return;
    // An input method still at work reports key code 229.
    if (Reflect.get(native, "keyCode") === 229) return;
    if (event.shiftKey && event.key === "Escape") {
      event.preventDefault();
      handBack.current?.focus();
      return;
    }
    const input = keyCommand(event);
    // No key to send (Ctrl+C, F5, …): the browser keeps its own handling.
    if (input === null || arrivesAsText(input)) return;
    event.preventDefault();
    queueInput(input);
  };

  const takeText = (element: HTMLTextAreaElement, text: string) => {
    element.value = "";
    if (text) queueText(text);
  };

  return {
    keyboard,
    fieldHandlers: {
      onKeyDown,
      onInput: (event) => {
        if (!composing.current) takeText(event.currentTarget, event.currentTarget.value);
      },
      onCompositionStart: () => {
        composing.current = true;
      },
      onCompositionEnd: (event) => {
        composing.current = false;
        takeText(event.currentTarget, event.data || event.currentTarget.value);
      },
      onPaste: (event) => {
        event.preventDefault();
        queueText(event.clipboardData.getData("text/plain"));
      },
    },
  };
}
