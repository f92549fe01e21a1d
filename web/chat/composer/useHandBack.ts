import { useEffect, useEffectEvent, useRef } from "react";
import { useLatest } from "../../foundation";
import type { Attachment } from "../records";
import type { HandBack } from "../store/initialState";
import { handedBackText } from "./composerTexts";
import { mergeHandBack } from "./textEdits";

type Options = {
  devolvida: HandBack | null;
  text: string;
  attachments: Attachment[];
  setText: (text: string) => void;
  setAttachments: (attachments: Attachment[]) => void;
  setError: (error: string | null) => void;
  onDevolvida: (() => void) | undefined;
};

/** A request handed back to the composer goes before the text there, its attachments beside the ones there, once. */
export function useHandBack({ devolvida, text, attachments, setText, setAttachments, setError, onDevolvida }: Options) {
  const latest = useLatest({ text, attachments });
  const handBackSeen = useRef<number | null>(null);
  // Takes the hand-back with the callbacks of the moment; only a new hand-back runs it.
  const takeHandBack = useEffectEvent((handedBack: HandBack) => {
    const merged = mergeHandBack(latest.current, handedBack);
    setText(merged.text);
    setAttachments(merged.attachments);
    setError(handedBackText);
    onDevolvida?.();
  });
  useEffect(() => {
    if (!devolvida || devolvida.n === handBackSeen.current) return;
    handBackSeen.current = devolvida.n;
    takeHandBack(devolvida);
  }, [devolvida]);
}
