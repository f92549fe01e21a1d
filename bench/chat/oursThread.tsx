// The chat's MessageList as the chat screen mounts it, every message's actions doing nothing: the thread of the
// benchmark pages.

import { MessageList } from "../../web/chat/messages";

const noop = () => undefined;
const modelLabels = { "vorn/orvan-2": "Orvan 2" };

export function OursThread() {
  return (
    <MessageList
      onEdit={noop}
      onRegenerate={noop}
      onSwitchBranch={noop}
      modelLabels={modelLabels}
      onExportDoc={noop}
      onVerify={noop}
      onOpenCanvas={noop}
      onResponderJa={noop}
      onFeedback={async () => undefined}
    />
  );
}
