import { useMemo } from "react";
import type { MessagePart } from "../records";
import { attachmentItems } from "./attachmentItems";
import { AttachmentPreview } from "./AttachmentPreview";

/** The files and images of a message, one card each. */
export function MessageAttachments({ parts }: { parts: readonly MessagePart[] }) {
  const items = useMemo(() => attachmentItems(parts), [parts]);
  if (items.length === 0) return null;
  return (
    <div className="vn-message-attachments" role="list" aria-label="Anexos desta mensagem">
      {items.map((item) => (
        <AttachmentPreview key={item.id} item={item} />
      ))}
    </div>
  );
}
