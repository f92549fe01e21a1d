import { useCallback, useEffect, useRef, useState } from "react";
import { toast, useTransport, useLatest } from "../../foundation";
import type { Conversation } from "../records";
import { readConversation, readConversations } from "./readRecords";

export const deleteFailedText = "Não foi possível apagar a conversa.";
export const archiveFailedText = "Não foi possível arquivar a conversa.";
export const unarchiveFailedText = "Não foi possível desarquivar a conversa.";
export const renameFailedText = "Não foi possível mudar o nome da conversa.";

type Patch = { title?: string; pinned?: boolean; groupId?: string | null };

function isNotFound(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { status?: unknown }).status === 404;
}

function cursorOf(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

/**
 * The screen's conversation list and the conversation it opened: optimistic changes sent to the service, the
 * archive view, paging, and the groups' hold on conversations. Every replacement of the list (a new prop, the archive
 * switched, a reload) starts a new generation; answers and reverts of an older one change nothing.
 */
export function useConversationList(props: {
  conversations: unknown;
  nextCursor?: unknown;
  initialConversation?: unknown;
}) {
  const transport = useTransport();
  const [list, setList] = useState<Conversation[]>(() => readConversations(props.conversations));
  const [cursor, setCursor] = useState<string | null>(() => cursorOf(props.nextCursor));
  const [opened, setOpened] = useState<Conversation | null>(() => readConversation(props.initialConversation));
  const [archived, setArchived] = useState(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const generation = useRef(0);
  const archivedRef = useRef(false);
  const listRef = useLatest(list);
  const openedRef = useLatest(opened);

  const replace = useCallback((next: Conversation[], nextCursor: string | null) => {
    generation.current += 1;
    setList(next);
    setCursor(nextCursor);
    setLoadingMore(false);
  }, []);

  // A new list from the app root replaces ours, except under the archive, which the prop does not describe.
  const firstProps = useRef(true);
  useEffect(() => {
    if (firstProps.current) {
      firstProps.current = false;
      return;
    }
    if (!archivedRef.current) replace(readConversations(props.conversations), cursorOf(props.nextCursor));
  }, [props.conversations, props.nextCursor, replace]);

  const firstInitial = useRef(true);
  useEffect(() => {
    if (firstInitial.current) {
      firstInitial.current = false;
      return;
    }
    setOpened(readConversation(props.initialConversation));
  }, [props.initialConversation]);

  /** Applies a change to the list entry and to the opened conversation. */
  const patchLocal = useCallback((id: string, patch: Patch) => {
    setList((current) => current.map((entry) => (entry.id === id ? { ...entry, ...patch } : entry)));
    setOpened((current) => (current && current.id === id ? { ...current, ...patch } : current));
  }, []);

  const update = useCallback(
    (id: string, patch: Patch) => {
      const before = listRef.current.find((entry) => entry.id === id);
      const openedBefore = openedRef.current?.id === id ? openedRef.current : null;
      patchLocal(id, patch);
      transport.conversations.update(id, patch).catch(() => {
        // Only a rename is put back: a pin or a move that failed stays as the user left it.
        if (patch.title === undefined) return;
        const previous = before?.title ?? openedBefore?.title;
        if (previous === undefined) return;
        const undo = (entry: Conversation) =>
          entry.id === id && entry.title === patch.title ? { ...entry, title: previous } : entry;
        setList((current) => current.map(undo));
        setOpened((current) => (current ? undo(current) : current));
        toast.error(renameFailedText);
      });
    },
    [listRef, openedRef, patchLocal, transport.conversations],
  );

  /** Takes an entry out of the list at once; `send` confirms it on the service, else it comes back at its place. */
  const takeOut = useCallback(
    (id: string, send: () => Promise<unknown>, failedText: string) => {
      const number = generation.current;
      const index = listRef.current.findIndex((entry) => entry.id === id);
      const entry = index >= 0 ? listRef.current[index] : undefined;
      setList((current) => current.filter((item) => item.id !== id));
      send().catch((error: unknown) => {
        // Already gone from the service: the list now says what is true.
        if (isNotFound(error)) return;
        toast.error(failedText);
        if (!entry || generation.current !== number) return;
        setList((current) => {
          if (current.some((item) => item.id === id)) return current;
          const at = Math.min(index, current.length);
          return [...current.slice(0, at), entry, ...current.slice(at)];
        });
      });
    },
    [listRef],
  );

  const archive = useCallback(
    (id: string) => takeOut(id, () => transport.conversations.update(id, { archived: true }), archiveFailedText),
    [takeOut, transport],
  );
  const unarchive = useCallback(
    (id: string) => takeOut(id, () => transport.conversations.update(id, { archived: false }), unarchiveFailedText),
    [takeOut, transport],
  );
  const remove = useCallback(
    (id: string) => takeOut(id, () => transport.conversations.remove(id), deleteFailedText),
    [takeOut, transport],
  );

  const load = useCallback(
    (showArchived: boolean, onFailure?: () => void) => {
      generation.current += 1;
      const number = generation.current;
      transport.conversations.list(showArchived ? { archived: true } : {}).then(
        (answer) => {
          if (generation.current === number) replace(readConversations(answer), null);
        },
        () => {
          if (generation.current === number) onFailure?.();
        },
      );
    },
    [replace, transport],
  );

  const toggleArchived = useCallback(() => {
    const next = !archivedRef.current;
    archivedRef.current = next;
    setArchived(next);
    load(next, () => {
      // The list still shows the other view; the switch goes back to match it.
      archivedRef.current = !next;
      setArchived(!next);
    });
  }, [load]);

  /** After a new conversation's first reply: the list again, unless the archive is shown. */
  const reload = useCallback(() => {
    if (!archivedRef.current) load(false);
  }, [load]);

  const loadMore = useCallback(() => {
    if (cursor === null || loadingMore) return;
    const number = generation.current;
    setLoadingMore(true);
    transport.conversations.listPage({ cursor }).then(
      (page) => {
        if (generation.current !== number) return;
        const fresh = readConversations(page.items);
        setList((current) => {
          const known = new Set(current.map((entry) => entry.id));
          return [...current, ...fresh.filter((entry) => !known.has(entry.id))];
        });
        setCursor(cursorOf(page.nextCursor));
        setLoadingMore(false);
      },
      () => {
        if (generation.current === number) setLoadingMore(false);
      },
    );
  }, [cursor, loadingMore, transport]);

  /** Takes the conversations out of a deleted group; answers the undo that puts back those still ungrouped. */
  const leaveGroup = useCallback(
    (groupId: string): (() => void) => {
      const ids = new Set(listRef.current.filter((entry) => entry.groupId === groupId).map((entry) => entry.id));
      if (openedRef.current?.groupId === groupId) ids.add(openedRef.current.id);
      const leave = (entry: Conversation) => (entry.groupId === groupId ? { ...entry, groupId: null } : entry);
      const rejoin = (entry: Conversation) =>
        ids.has(entry.id) && entry.groupId === null ? { ...entry, groupId } : entry;
      setList((current) => current.map(leave));
      setOpened((current) => (current ? leave(current) : current));
      return () => {
        setList((current) => current.map(rejoin));
        setOpened((current) => (current ? rejoin(current) : current));
      };
    },
    [listRef, openedRef],
  );

  return {
    list,
    opened,
    cursor,
    archived,
    loadingMore,
    update,
    archive,
    unarchive,
    remove,
    toggleArchived,
    reload,
    loadMore,
    leaveGroup,
  };
}

export type ConversationList = ReturnType<typeof useConversationList>;
