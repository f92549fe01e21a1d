import type { Message } from "../records";
import type { ChatStoreState } from "./initialState";

/** A reply is streaming or a sent message awaits its reply. */
export const selectBusy = (state: ChatStoreState): boolean => state.streamingId !== null || state.pending;

export const selectLastMessage = (state: ChatStoreState): Message | null => state.messages.at(-1) ?? null;

export const selectHasMessage =
  (id: string) =>
  (state: ChatStoreState): boolean =>
    state.messages.some((message) => message.id === id);
