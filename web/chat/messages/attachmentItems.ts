// The attachments of a message, one per file, built from its parts in order.

import type { MessagePart } from "../records";

export type AttachmentItem = {
  id: string;
  name: string;
  mediaType: string;
  /** A generated image without background. */
  transparent?: boolean;
  /** A data URL for an image that came inline, which needs no fetch. */
  inline?: string;
};

export function attachmentItems(parts: readonly MessagePart[]): AttachmentItem[] {
  const items: AttachmentItem[] = [];
  const at = new Map<string, number>();
  for (const part of parts) {
    if (part.type === "file") {
      const item: AttachmentItem = { id: part.fileId, name: part.fileName, mediaType: part.mediaType };
      const index = at.get(item.id);
      if (index === undefined) {
        at.set(item.id, items.length);
        items.push(item);
      } else {
        items[index] = item;
      }
    } else if (part.type === "image") {
      const id = part.source.kind === "file" ? part.source.fileId : `inline-${items.length}`;
      if (at.has(id)) continue;
      const subtype = part.mediaType.split("/")[1] || "png";
      const item: AttachmentItem = {
        id,
        name: `Imagem.${subtype}`,
        mediaType: part.mediaType,
        transparent: part.generation?.background === "transparent",
      };
      if (part.source.kind === "base64") item.inline = `data:${part.mediaType};base64,${part.source.data}`;
      at.set(id, items.length);
      items.push(item);
    }
  }
  return items;
}

/** Whether the parts hold any file or image, the parts that `attachmentItems` makes items of. */
export function hasAttachmentParts(parts: readonly MessagePart[]): boolean {
  return parts.some((part) => part.type === "file" || part.type === "image");
}

export function isImageItem(item: AttachmentItem): boolean {
  return item.mediaType.startsWith("image/");
}

/** The name's extension in capitals, else "FICHEIRO". */
export function extensionLabel(name: string): string {
  const dot = name.lastIndexOf(".");
  const extension = dot >= 0 ? name.slice(dot + 1) : "";
  return extension === "" ? "FICHEIRO" : extension.toUpperCase();
}

/** A PDF both by its declared type and by its first bytes. */
export async function isPdfBlob(blob: Blob, mediaType: string): Promise<boolean> {
  if (mediaType !== "application/pdf") return false;
  const head = new Uint8Array(await readBytes(blob.slice(0, 5)));
  return String.fromCharCode(...head) === "%PDF-";
}

function readBytes(blob: Blob): Promise<ArrayBuffer> {
  if (typeof blob.arrayBuffer === "function") return blob.arrayBuffer();
  // Older engines (and jsdom) only read blobs through FileReader.
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as ArrayBuffer);
    reader.onerror = () => reject(reader.error ?? new Error("leitura"));
    reader.readAsArrayBuffer(blob);
  });
}

/** The bytes of an inline data URL's base64 body. */
export function inlineBytes(dataUrl: string): Uint8Array {
  const body = dataUrl.slice(dataUrl.indexOf(",") + 1);
  const binary = atob(body);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
