// The browser tests' and benchmarks' pages render product components, so the web's rules lint them too; the web
// project has its own config (web/eslint.config.js), and these pages take their packages from it.
import { pagesConfig } from "./web/eslint.config.js";

export default [{ ignores: ["**/*.js", "**/*.mjs", "**/*.cjs"] }, ...pagesConfig];
