import { lazyPanel } from "../../foundation";
import type { ArtifactsPanelProps } from "./ArtifactsPanel";

// Not imported from the panel's module: that would pull the panel into the chat's own chunk.
const chunkFailedText = "Não foi possível carregar os artefactos. Não significa que os tenhas perdido.";

/** The artifacts panel, a script chunk of its own that is loaded the first time the panel opens. */
export const LazyArtifactsPanel = lazyPanel<ArtifactsPanelProps>(
  () => import("./ArtifactsPanel").then((chunk) => chunk.ArtifactsPanel),
  chunkFailedText,
);
