import { useRef, useState, type DragEvent } from "react";
import { filesOf, typesOf } from "./transferredFiles";

function hasFiles(event: DragEvent): boolean {
  return typesOf(event.dataTransfer).includes("Files");
}

/** Files dragged over the composer: the highlight while they hover (through its children too), and the drop. */
export function useFileDrag(addFiles: (files: readonly File[]) => Promise<unknown>) {
  const [dragOver, setDragOver] = useState(false);
  const dragDepth = useRef(0);

  const onDragEnter = (event: DragEvent<HTMLDivElement>) => {
    if (!hasFiles(event)) return;
    dragDepth.current += 1;
    setDragOver(true);
  };
  const onDragLeave = (event: DragEvent<HTMLDivElement>) => {
    if (!hasFiles(event)) return;
    dragDepth.current = Math.max(0, dragDepth.current - 1);
    if (dragDepth.current === 0) setDragOver(false);
  };
  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    if (hasFiles(event)) event.preventDefault();
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    dragDepth.current = 0;
    setDragOver(false);
    void addFiles(filesOf(event.dataTransfer));
  };

  return { dragOver, dropTarget: { onDragEnter, onDragLeave, onDragOver, onDrop } };
}
