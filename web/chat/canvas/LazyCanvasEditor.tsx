import { createLazyModule, lazyPanel } from "../../foundation";
import type { CanvasEditorProps } from "./CanvasEditor";
import { chunkTexts } from "../screen/chunkTexts";

export const canvasEditorModule = createLazyModule(() => import("./CanvasEditor").then((chunk) => chunk.CanvasEditor));

/** The canvas editor (with its Markdown preview), a script chunk of its own that is loaded the first time it opens. */
export const LazyCanvasEditor = lazyPanel<CanvasEditorProps>(canvasEditorModule, chunkTexts.canvasFailed);
