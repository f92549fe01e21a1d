import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../records";
import { micFailedText, transcriptionFailedText } from "./composerTexts";
import { openCapture as openBrowserCapture, type Capture, type OpenCapture } from "./voiceCapture";
import { encodeWav, joinBlocks, resampleTo16k } from "./wav";
import { useLatest } from "../../foundation";

export type VoiceState = "idle" | "recording" | "transcribing";

/** What dictation needs of `ApiClient.voice`. */
export type VoiceClient = {
  transcribe: (audio: Blob, options: { language: string; prompt?: string }) => Promise<unknown>;
};

export type VoiceCapture = {
  state: VoiceState;
  level: number;
  error: string | null;
  start: () => Promise<void>;
  stop: () => Promise<void>;
  cancel: () => void;
};

type Session = { capture: Capture | null; blocks: Float32Array[] };

// The engine's own texts (a refused permission, a missing device, a lost connection) are English; ours are not.
function micErrorText(error: unknown): string {
  if (error instanceof DOMException || error instanceof TypeError) return micFailedText;
  return errorMessage(error) || micFailedText;
}

function transcriptionErrorText(error: unknown): string {
  if (error instanceof TypeError) return transcriptionFailedText;
  return errorMessage(error) || transcriptionFailedText;
}

function transcriptText(answer: unknown): string {
  if (typeof answer !== "object" || answer === null) return "";
  const text = (answer as { text?: unknown }).text;
  return typeof text === "string" ? text.trim() : "";
}

/** Dictation: microphone → worklet → 16 kHz WAV → the service's transcription → `onText`. */
export function useVoiceCapture(
  client: VoiceClient | undefined,
  onText: (text: string) => void,
  open: OpenCapture = openBrowserCapture,
): VoiceCapture {
  const [state, setState] = useState<VoiceState>("idle");
  const [level, setLevel] = useState(0);
  const [error, setError] = useState<string | null>(null);
  const sessionRef = useRef<Session | null>(null);
  // Raised by cancel and unmount, so a transcription that answers later is dropped.
  const runRef = useRef(0);
  const onTextRef = useLatest(onText);
  const clientRef = useLatest(client);

  const start = useCallback(async () => {
    if (sessionRef.current) return;
    const session: Session = { capture: null, blocks: [] };
    sessionRef.current = session;
    setError(null);
    let capture: Capture;
    try {
      capture = await open((block) => {
        if (sessionRef.current !== session) return;
        session.blocks.push(block.samples);
        setLevel(block.level);
      });
    } catch (failure) {
      if (sessionRef.current !== session) return;
      sessionRef.current = null;
      setState("idle");
      setError(micErrorText(failure));
      return;
    }
    if (sessionRef.current !== session) {
      capture.close();
      return;
    }
    session.capture = capture;
    setState("recording");
  }, [open]);

  const stop = useCallback(async () => {
    const session = sessionRef.current;
    if (!session?.capture) return;
    sessionRef.current = null;
    const run = runRef.current;
    setLevel(0);
    setState("transcribing");
    session.capture.close();
    if (session.blocks.length === 0) {
      setState("idle");
      return;
    }
    const samples = resampleTo16k(joinBlocks(session.blocks), session.capture.sampleRate || 48_000);
    try {
      const voice = clientRef.current;
      if (!voice) throw new Error(transcriptionFailedText);
      const text = transcriptText(await voice.transcribe(encodeWav(samples), { language: "pt-PT" }));
      if (runRef.current === run && text !== "") onTextRef.current(text);
    } catch (failure) {
      if (runRef.current === run) setError(transcriptionErrorText(failure));
    } finally {
      if (runRef.current === run) setState("idle");
    }
  }, [clientRef, onTextRef]);

  const cancel = useCallback(() => {
    runRef.current += 1;
    const session = sessionRef.current;
    sessionRef.current = null;
    session?.capture?.close();
    setLevel(0);
    setState("idle");
  }, []);

  useEffect(
    () => () => {
      runRef.current += 1;
      const session = sessionRef.current;
      sessionRef.current = null;
      session?.capture?.close();
    },
    [],
  );

  return { state, level, error, start, stop, cancel };
}
