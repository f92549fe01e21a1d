/** What the keys need of a message. */
export type KeyedMessage = { id: string; role: string };

/**
 * The React keys of the thread's entries. A message is keyed by its id, except a reply that arrived in this view:
 * the reply being awaited or written has a key of its own from the start (before the service names its id), and
 * the message it ends as keeps that key, so the entry stays the same from the waiting indicator to the last word.
 */
export class ReplyKeys {
  private conversationId: string | null = null;
  private streamed = new Map<string, string>();
  private known = new Set<string>();
  private count = 0;
  private awaiting = false;

  /**
   * Takes the store's state of this render; answers the key of the reply being awaited or written. Calling it
   * twice with the same state changes nothing, as a render that runs twice needs.
   */
  update(conversationId: string | null, busy: boolean, messages: readonly KeyedMessage[]): string {
    if (conversationId !== this.conversationId) {
      this.conversationId = conversationId;
      this.streamed = new Map();
      this.awaiting = false;
    }
    if (busy) {
      this.awaiting = true;
    } else if (this.awaiting) {
      // The wait is over: a reply that reached the thread is the new assistant message at its end (a send that
      // failed with nothing written leaves none).
      this.awaiting = false;
      const last = messages.at(-1);
      if (last && last.role === "assistant" && !this.known.has(last.id)) this.streamed.set(last.id, this.current());
      this.count += 1;
    }
    this.known = new Set(messages.map((message) => message.id));
    return this.current();
  }

  keyOf(messageId: string): string {
    return this.streamed.get(messageId) ?? messageId;
  }

  private current(): string {
    return `resposta-${this.count}`;
  }
}
