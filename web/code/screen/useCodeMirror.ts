// The session mirror that lets other devices follow the screen: started once the folder is known, ended on leaving.
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { brandLabels } from "../codeLabels";
import type { CodeBrand, CodeEffort } from "../codePreferences";
import type { CodeItem } from "../codeSessions";
import { sessionReceipts, type CodeMirror, type MirrorUpdate } from "./codeMirror";
import type { CodeScreenProps } from "./codeScreenTypes";
import { mirrorHistory } from "./codeTranscript";

export interface MirrorInputs {
  folder: string | null;
  itemsRef: RefObject<CodeItem[]>;
  brand: CodeBrand;
  brandRef: RefObject<CodeBrand>;
  effort: CodeEffort;
}

/** What the task and the remote commands may do with the mirror; the mirror's hook alone says whether it is connected. */
export interface MirrorLink {
  /** The mirror in use: null before it starts and once the screen has gone. */
  readonly current: () => CodeMirror | null;
  /** Starts the mirror unless it runs or cannot start yet. */
  readonly ensureMirror: () => void;
  readonly push: (update: MirrorUpdate) => void;
  /** Keeps the agent's streamed text for the next event. */
  readonly addText: (text: string) => void;
  /** Sends the text kept since the last event, if any. */
  readonly flushText: () => void;
  /** Takes in a poll's outcome; false when that mirror is no longer the one in use, so its answer is not wanted. */
  readonly polled: (link: CodeMirror) => boolean;
}

/** The mirror as the screen shows it, and its link for the other hooks. */
export interface CodeScreenMirror extends MirrorLink {
  /** The mirror is registered with the service and online. */
  readonly connected: boolean;
}

export function useCodeMirror(
  props: CodeScreenProps,
  { folder, itemsRef, brand, brandRef, effort }: MirrorInputs,
): CodeScreenMirror {
  const { serverUrl, token, account, initialSession, computerId, createMirror, onSessionReady } = props;
  const sessionId = initialSession?.id ?? null;
  const mirrorRef = useRef<CodeMirror | null>(null);
  // The agent's text since the last event the mirror got.
  const textRef = useRef("");
  const [connected, setConnected] = useState(false);

  const current = useCallback(() => mirrorRef.current, []);

  const push = useCallback((update: MirrorUpdate) => {
    mirrorRef.current?.push(update);
  }, []);

  const addText = (text: string) => {
    textRef.current += text;
  };

  const flushText = useCallback(() => {
    const text = textRef.current;
    textRef.current = "";
    if (text.trim() !== "") push({ events: [{ role: "assistant", text }] });
  }, [push]);

  const ensureMirror = useCallback(() => {
    if (mirrorRef.current || !createMirror || folder === null || token === "") return;
    const mirror = createMirror({
      serverUrl,
      token,
      ...(sessionId !== null ? { receipts: sessionReceipts(account, sessionId) } : {}),
    });
    mirrorRef.current = mirror;
    const extra = {
      ...(computerId ? { computerId } : {}),
      ...(initialSession ? { clientSessionId: initialSession.id, title: initialSession.title } : {}),
    };
    mirror
      .start(folder, brandLabels[brandRef.current], extra, mirrorHistory(itemsRef.current))
      .then(() => {
        // Left or replaced meanwhile: the answer is no longer wanted.
        if (mirrorRef.current !== mirror) return;
        if (sessionId !== null && mirror.id !== null) onSessionReady?.(sessionId, mirror.id);
        setConnected(mirror.id !== null);
      })
      .catch(() => undefined);
  }, [
    account,
    brandRef,
    computerId,
    createMirror,
    folder,
    initialSession,
    itemsRef,
    onSessionReady,
    serverUrl,
    sessionId,
    token,
  ]);

  const polled = useCallback(
    (link: CodeMirror) => {
      // Left or replaced meanwhile: the answer is no longer wanted.
      if (mirrorRef.current !== link) return false;
      setConnected(link.online);
      if (sessionId !== null && link.id !== null) onSessionReady?.(sessionId, link.id);
      return true;
    },
    [onSessionReady, sessionId],
  );

  // Once the screen knows its folder (and, for a session, this computer's id).
  useEffect(() => {
    if (folder === null || token === "" || (sessionId !== null && !computerId)) return;
    ensureMirror();
  }, [computerId, ensureMirror, folder, sessionId, token]);

  useEffect(() => {
    push({ model: brandLabels[brand], effort });
  }, [brand, effort, push]);

  useEffect(
    () => () => {
      mirrorRef.current?.end();
      mirrorRef.current = null;
    },
    [],
  );

  return { current, connected, push, addText, flushText, ensureMirror, polled };
}
