import { useMemo, useState } from "react";
import { normalizeForSearch } from "../composer";
import { conversationTitle, type Conversation } from "../records";

/** The sidebar's search field: open or closed, its text, and the conversations whose titles match it. */
export function useConversationFilter(conversations: Conversation[]) {
  const [searchOpen, setSearchOpen] = useState(false);
  const [filter, setFilter] = useState("");

  const closeSearch = () => {
    setSearchOpen(false);
    // A filter whose field is gone would hide conversations without saying why.
    setFilter("");
  };
  const toggleSearch = () => (searchOpen ? closeSearch() : setSearchOpen(true));

  const shownConversations = useMemo(() => {
    const query = normalizeForSearch(filter.trim());
    if (query === "") return conversations;
    return conversations.filter((conversation) =>
      normalizeForSearch(conversationTitle(conversation.title)).includes(query),
    );
  }, [filter, conversations]);

  return { searchOpen, filter, setFilter, toggleSearch, shownConversations };
}
