// One screen's transcript and agent conversation: restored from its saved session and saved again while it changes.
import { useCallback, useRef, useState, type RefObject } from "react";
import type { AgentMessage, FilePatch } from "../agentTypes";
import { codeSessionKey, hasStoredCodeSession, loadCodeSession, type CodeItem } from "../codeSessions";
import { unreadableSessionText } from "./codeScreenTexts";
import { growAnswer, lastChangeNumber } from "./codeTranscript";
import { useSessionSaving } from "./useSessionSaving";

function restore(sessionKey: string | null) {
  const saved = sessionKey !== null ? loadCodeSession(sessionKey) : null;
  const items = saved?.items ?? [];
  return {
    items,
    messages: saved?.messages ?? [],
    lastChange: lastChangeNumber(items),
    note: saved === null && sessionKey !== null && hasStoredCodeSession(sessionKey) ? unreadableSessionText : null,
  };
}

/** What the task and the undo may do with the transcript. */
export interface TranscriptLink {
  readonly itemsRef: RefObject<CodeItem[]>;
  /** The agent's conversation, which the task grows. */
  readonly messagesRef: RefObject<AgentMessage[]>;
  readonly update: (change: (items: CodeItem[]) => CodeItem[]) => void;
  readonly add: (item: CodeItem) => void;
  /** Grows the answer being written by the streamed text. */
  readonly grow: (text: string) => void;
  readonly endAnswer: () => void;
  readonly addChange: (patch: FilePatch, turn: number) => void;
}

/** The transcript as the screen shows it, and its link for the other hooks. */
export interface CodeTranscript extends TranscriptLink {
  readonly items: CodeItem[];
  readonly sessionNote: string | null;
  readonly clear: () => void;
}

export function useCodeTranscript(account: string, sessionId: string | null): CodeTranscript {
  const sessionKey = sessionId !== null ? codeSessionKey(account, sessionId) : null;
  const [start] = useState(() => restore(sessionKey));
  const [items, setItems] = useState<CodeItem[]>(start.items);
  const itemsRef = useRef(items);
  const messagesRef = useRef<AgentMessage[]>(start.messages);
  const dirtyRef = useRef(false);
  // The index of the answer that streamed text grows, or -1.
  const growingRef = useRef(-1);
  const changeRef = useRef(start.lastChange);
  useSessionSaving(sessionKey, { itemsRef, messagesRef, dirtyRef });

  /** Every change goes through here; one that adds items ends the answer that was growing. */
  const update = useCallback((change: (items: CodeItem[]) => CodeItem[]) => {
    const before = itemsRef.current.length;
    itemsRef.current = change(itemsRef.current);
    if (itemsRef.current.length > before) growingRef.current = -1;
    dirtyRef.current = true;
    setItems(itemsRef.current);
  }, []);

  const add = useCallback((item: CodeItem) => update((list) => [...list, item]), [update]);

  const grow = (text: string) => {
    const next = growAnswer(itemsRef.current, growingRef.current, text);
    update(() => next.items);
    growingRef.current = next.growing;
  };

  const endAnswer = () => {
    growingRef.current = -1;
  };

  /** A file change that a tool applied, numbered on from the last one. */
  const addChange = useCallback(
    (patch: FilePatch, turn: number) => {
      changeRef.current += 1;
      add({
        kind: "mudanca",
        id: `mud_${changeRef.current}`,
        caminho: patch.caminho,
        antes: patch.antes,
        depois: patch.depois,
        revertida: false,
        turno: turn,
      });
    },
    [add],
  );

  const clear = () => {
    itemsRef.current = [];
    messagesRef.current = [];
    dirtyRef.current = true;
    setItems([]);
  };

  return { items, itemsRef, messagesRef, sessionNote: start.note, update, add, grow, endAnswer, addChange, clear };
}
