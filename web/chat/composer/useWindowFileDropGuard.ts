import { useEffect } from "react";
import { typesOf } from "./transferredFiles";

/** A stray drop of files anywhere in the window must not navigate away from the app. */
export function useWindowFileDropGuard(): void {
  useEffect(() => {
    const preventFileDrop = (event: DragEvent) => {
      if (typesOf(event.dataTransfer).includes("Files")) event.preventDefault();
    };
    window.addEventListener("dragover", preventFileDrop);
    window.addEventListener("drop", preventFileDrop);
    return () => {
      window.removeEventListener("dragover", preventFileDrop);
      window.removeEventListener("drop", preventFileDrop);
    };
  }, []);
}
