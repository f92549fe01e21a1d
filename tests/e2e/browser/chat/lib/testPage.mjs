// Test pages of the chat: one TSX entry bundled with the web project's own Vite, React and Tailwind plugins, with
// the interface's stylesheet (and the thread's and KaTeX's, while the stylesheet entry does not import them yet),
// served from a loopback static server. The benchmarks build their pages the same way.

import { readFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { webDir, webRequire } from "../../lib/paths.mjs";
import { serveStatic } from "../../lib/staticServer.mjs";

const importFromWeb = (name) => import(pathToFileURL(webRequire.resolve(name)).href);

/** Bare imports of files outside the web project (the test entries) resolve as if they were inside it. */
function resolveFromWeb() {
  const importer = join(webDir, "main.tsx");
  return {
    name: "vadivari-resolve-from-web",
    enforce: "pre",
    async resolveId(source, from, options) {
      if (
        !from ||
        from.startsWith(webDir) ||
        source.startsWith(".") ||
        source.startsWith("/") ||
        source.startsWith("\0")
      ) {
        return null;
      }
      if (/^[a-z]+:/i.test(source)) return null;
      return this.resolve(source, importer, { ...options, skipSelf: true });
    },
  };
}

/** The style imports the page needs besides its entry: those that the stylesheet entry does not make itself. */
function styleImports() {
  const entry = readFileSync(join(webDir, "styles/index.css"), "utf8");
  const imports = [join(webDir, "styles/index.css")];
  if (!/@import\s+["']\.\/chat-thread\.css["']/.test(entry)) imports.push(join(webDir, "styles/chat-thread.css"));
  if (!/@import\s+["']katex\/dist\/katex(\.min)?\.css["']/.test(entry)) imports.push("katex/dist/katex.min.css");
  return imports;
}

/**
 * Builds the page of `entry` (a TSX module that renders into #root) into a temporary folder and serves it;
 * answers {url, close}. `serviceUrl` becomes the build's service base URL.
 */
export async function startTestPage(entry, { serviceUrl = "http://127.0.0.1:9", title = "Página de teste" } = {}) {
  const outDir = await mkdtemp(join(tmpdir(), "vadivari-chat-page-"));
  const scratch = await mkdtemp(join(tmpdir(), "vadivari-chat-entry-"));
  try {
    const main = join(scratch, "main.ts");
    await writeFile(
      main,
      [...styleImports(), entry].map((path) => `import ${JSON.stringify(path)};`).join("\n") + "\n",
    );
    const [{ build }, { default: react }, { default: tailwindcss }] = await Promise.all([
      importFromWeb("vite"),
      importFromWeb("@vitejs/plugin-react"),
      importFromWeb("@tailwindcss/vite"),
    ]);
    await build({
      root: webDir,
      configFile: false,
      logLevel: "warn",
      plugins: [resolveFromWeb(), react(), tailwindcss()],
      define: { __VADIVARI_SERVICE_URL__: JSON.stringify(serviceUrl) },
      build: {
        outDir,
        emptyOutDir: true,
        manifest: true,
        minify: true,
        assetsInlineLimit: 0,
        modulePreload: { polyfill: false },
        rollupOptions: { input: main },
      },
    });
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
  const manifest = JSON.parse(readFileSync(join(outDir, ".vite/manifest.json"), "utf8"));
  const chunk = Object.values(manifest).find((item) => item.isEntry);
  const html = [
    "<!doctype html>",
    '<html lang="pt">',
    "<head>",
    '<meta charset="UTF-8" />',
    `<title>${title}</title>`,
    ...(chunk.css ?? []).map((css) => `<link rel="stylesheet" href="/${css}" />`),
    `<script type="module" src="/${chunk.file}"></script>`,
    "</head>",
    '<body><div id="root"></div></body>',
    "</html>",
  ].join("\n");
  await writeFile(join(outDir, "index.html"), html);
  const site = await serveStatic(outDir);
  return {
    url: site.url,
    async close() {
      await site.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
