import { extractDocumentOffer, extractSuggestions } from "../replyMarkers";
import { useChatStore } from "../store/useChatStore";

/** The follow-ups the last complete reply suggests, as buttons that send them. */
export function SuggestionChips({ onSend }: { onSend: (text: string) => void }) {
  const busy = useChatStore((state) => state.streamingId !== null || state.pending);
  const last = useChatStore((state) => state.messages.at(-1));
  if (busy || !last || last.role !== "assistant" || last.status !== "complete") return null;
  if (extractDocumentOffer(last.text).doc !== null) return null;
  const { suggestions } = extractSuggestions(last.text);
  if (suggestions.length === 0) return null;
  return (
    <div className="vn-sugg-row" role="group" aria-label="Sugestões">
      {suggestions.map((text) => (
        <button key={text} type="button" className="vn-sugg-chip" onClick={() => onSend(text)}>
          {text}
        </button>
      ))}
    </div>
  );
}
