import { createLazyModule } from "../../foundation";

/**
 * The thread of an open conversation (its messages, with Markdown, math and code), a script chunk of its own: the
 * chat's first frame is the welcome view, which shows none of it.
 */
export const threadModule = createLazyModule(() =>
  import("../messages/MessageList").then((chunk) => chunk.MessageList),
);
