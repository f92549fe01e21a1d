import { useCallback, useRef, useState } from "react";
import { useLatest } from "../../foundation";
import type { Artifact } from "../canvas/artifactRecords";
import { artifactFromText, type CanvasDocument } from "../markdown/artifacts";

/**
 * The canvas beside the thread: the document it edits, opened from a reply (tied to the open conversation) or from
 * a saved artifact. `onArtifactOpened` runs after an artifact is opened (the panel it came from closes).
 */
export function useCanvas(openId: string | null, onArtifactOpened: () => void) {
  const [canvas, setCanvas] = useState<CanvasDocument | null>(null);
  const canvasNumber = useRef(0);
  const openIdRef = useLatest(openId);
  const afterArtifact = useLatest(onArtifactOpened);

  const onOpenCanvas = useCallback(
    (text: string, docTitle: string) => {
      canvasNumber.current += 1;
      const doc = artifactFromText(String(canvasNumber.current), text, docTitle);
      // Saved as an artifact, the document can lead back to the conversation it came from.
      setCanvas(openIdRef.current !== null ? { ...doc, conversationId: openIdRef.current } : doc);
    },
    [openIdRef],
  );
  const onOpenArtifact = useCallback(
    (artifact: Artifact) => {
      canvasNumber.current += 1;
      const doc: CanvasDocument = {
        id: String(canvasNumber.current),
        title: artifact.title,
        kind: artifact.kind === "code" ? "code" : "markdown",
        versions: [artifact.content],
        current: 0,
        artifactId: artifact.id,
      };
      if (artifact.language !== null) doc.language = artifact.language;
      if (artifact.conversationId !== undefined) doc.conversationId = artifact.conversationId;
      setCanvas(doc);
      afterArtifact.current();
    },
    [afterArtifact],
  );

  return { canvas, setCanvas, onOpenCanvas, onOpenArtifact };
}
