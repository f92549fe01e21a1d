import { ImageIcon } from "lucide-react";
import type { CSSProperties } from "react";
import { useFileObjectUrl } from "./useFileObjectUrl";
import type { WorkFilesApi } from "./workFilesApi";

export type FileThumbProps = {
  api: Pick<WorkFilesApi, "fileBlob">;
  path: string;
  className: string;
  style?: CSSProperties;
  /** Marks the frame while the image loads. */
  frameClassName?: string;
};

/** An image of the service shown through an object URL, an image icon when it fails. */
export function FileThumb({ api, path, className, style, frameClassName }: FileThumbProps) {
  const shown = useFileObjectUrl(api, path);
  const image =
    shown.status === "ready" ? (
      <img className={className} src={shown.url} alt="" style={style} />
    ) : shown.status === "failed" ? (
      <ImageIcon size={18} aria-hidden="true" />
    ) : null;
  if (!frameClassName) return image;
  return (
    <span className={frameClassName} data-a-carregar={shown.status === "loading" ? "true" : undefined} style={style}>
      {image}
    </span>
  );
}
