import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

export const repoRoot = fileURLToPath(new URL("../../../../", import.meta.url));
export const webDir = `${repoRoot}web`;

/** Resolves a package of the web project (the browser tests use its node_modules). */
export const webRequire = createRequire(`${webDir}/package.json`);
