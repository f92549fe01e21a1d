// Where the shell end-to-end tests find the program and where they leave what a person may want to look at.

import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export const repoRoot = fileURLToPath(new URL("../../../../", import.meta.url));

/** The build folder of the test build: VADIVARI_BUILD_DIR, else build/. */
export const buildDir = process.env.VADIVARI_BUILD_DIR ?? join(repoRoot, "build");

/** The program's executable in that build. */
export const programBinary = join(buildDir, "src", "vadivari");

/** VADIVARI_ARTEFACT_DIR (scripts/test sets it), else test-logs/artefacts in the build folder; created on demand. */
export function artefactDir() {
  const dir = process.env.VADIVARI_ARTEFACT_DIR ?? join(buildDir, "test-logs", "artefacts");
  mkdirSync(dir, { recursive: true });
  return dir;
}
