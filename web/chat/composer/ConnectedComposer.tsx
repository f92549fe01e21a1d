import { useWorkHandoff } from "../../work/pickers/workHandoffStore";
import { useChatStore } from "../store/useChatStore";
import { Composer, type ComposerProps } from "./Composer";

export type ConnectedComposerProps = Omit<ComposerProps, "streaming" | "devolvida" | "onDevolvida" | "preencher">;

/**
 * The composer wired to the chat store: busy while a reply streams or a message is pending; a failed send comes
 * back through the store's hand-back; a request a VornWork view puts into the composer fills it.
 */
export function ConnectedComposer(props: ConnectedComposerProps) {
  const streaming = useChatStore((state) => state.streamingId !== null || state.pending);
  const devolvida = useChatStore((state) => state.devolvida);
  const limparDevolvida = useChatStore((state) => state.limparDevolvida);
  const preencher = useWorkHandoff((state) => state.paraOComposer);
  return (
    <Composer
      {...props}
      streaming={streaming}
      preencher={preencher}
      devolvida={devolvida}
      onDevolvida={limparDevolvida}
    />
  );
}
