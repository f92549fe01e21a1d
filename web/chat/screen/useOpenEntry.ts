import { conversationTitle, type Conversation, type ConversationGroup } from "../records";
import { useChatStore } from "../store/useChatStore";
import { useWindowTitle } from "./useWindowTitle";

type Options = {
  /** The conversation the route opened, if any. */
  opened: Conversation | null;
  list: readonly Conversation[];
  groups: readonly ConversationGroup[];
};

/**
 * The open conversation: the thread's, else the one the route opened; its list entry, title (also the window's)
 * and group; and whether the thread is still empty, which shows the welcome view.
 */
export function useOpenEntry({ opened, list, groups }: Options) {
  const storeConversationId = useChatStore((state) => state.conversationId);
  const welcome = useChatStore(
    (state) => state.messages.length === 0 && state.streamingId === null && !state.pending && state.error === null,
  );
  const openId = storeConversationId ?? opened?.id ?? null;
  const openEntry =
    openId === null
      ? null
      : opened?.id === openId
        ? opened
        : (list.find((conversation) => conversation.id === openId) ?? null);
  const title = openEntry ? conversationTitle(openEntry.title) : null;
  const openGroup = openEntry?.groupId ? (groups.find((group) => group.id === openEntry.groupId) ?? null) : null;
  useWindowTitle(title);
  return { openId, openEntry, title, openGroup, welcome };
}
