import { lazyView } from "../../foundation";
import type { MessageListProps } from "../messages/MessageList";
import { chunkTexts } from "./chunkTexts";
import { threadModule } from "./threadModule";
import { ThreadLoadFailed } from "./ThreadLoadFailed";

/** The open conversation's thread; its box stands, empty, for the moment its script takes to load. */
export const LazyMessageList = lazyView<MessageListProps>(threadModule, {
  failureText: chunkTexts.threadFailed,
  fallback: () => <div className="vn-thread" />,
  failed: (_props, retry) => <ThreadLoadFailed onRetry={retry} />,
});
