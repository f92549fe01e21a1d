import { useChatStore } from "../store/useChatStore";
import { Composer, type ComposerProps } from "./Composer";

export type ConnectedComposerProps = Omit<ComposerProps, "streaming" | "devolvida" | "onDevolvida">;

/**
 * The composer wired to the chat store: busy while a reply streams or a message is pending; a failed send comes
 * back through the store's hand-back. `preencher` is the VornWork hand-off's request, passed in by the screen.
 */
export function ConnectedComposer(props: ConnectedComposerProps) {
  const streaming = useChatStore((state) => state.streamingId !== null || state.pending);
  const devolvida = useChatStore((state) => state.devolvida);
  const limparDevolvida = useChatStore((state) => state.limparDevolvida);
  return <Composer {...props} streaming={streaming} devolvida={devolvida} onDevolvida={limparDevolvida} />;
}
