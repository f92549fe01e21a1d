#!/usr/bin/env node
// The size of what the built page loads at start: the scripts and style sheets that `index.html` names and,
// transitively, the scripts they import statically (not those loaded on demand), raw and as Brotli at its highest
// quality (as the program embeds them). Prints one line per file and the totals; asserts nothing.
//
//   node bench/web/startSize.mjs [dist folder, default dist/ or $VADIVARI_DIST_DIR]

import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.argv[2] ?? process.env.VADIVARI_DIST_DIR ?? join(here, "../../dist"));

/** The files a page loads at start, scripts first, each once. */
export function startFiles(distDir) {
  const html = readFileSync(join(distDir, "index.html"), "utf8");
  const named = [...html.matchAll(/<(?:script|link)\b[^>]*>/g)].flatMap(([tag]) => {
    const url = /\b(?:src|href)="\/([^"]+)"/.exec(tag)?.[1];
    if (!url) return [];
    if (tag.startsWith("<script")) return [url];
    return /\brel="(?:stylesheet|modulepreload)"/.test(tag) ? [url] : [];
  });
  const files = new Set();
  const visit = (file) => {
    if (files.has(file)) return;
    files.add(file);
    if (!file.endsWith(".js")) return;
    const code = readFileSync(join(distDir, file), "utf8");
    // Static imports only: `import"./x.js"` and `from"./x.js"`; `import("./x.js")` is on demand.
    for (const [, spec] of code.matchAll(/(?:\bfrom|\bimport)\s*["'](\.\/[^"']+\.js)["']/g))
      visit(join(dirname(file), spec));
  };
  for (const file of named) visit(file);
  return [...files].sort((a, b) => Number(b.endsWith(".js")) - Number(a.endsWith(".js")));
}

export function brotliSize(bytes) {
  return brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  const totals = { script: [0, 0], style: [0, 0] };
  console.log(`What ${join(dist, "index.html")} loads at start:`);
  for (const file of startFiles(dist)) {
    const bytes = readFileSync(join(dist, file));
    const brotli = brotliSize(bytes);
    const kind = file.endsWith(".js") ? "script" : "style";
    totals[kind][0] += bytes.length;
    totals[kind][1] += brotli;
    console.log(`  ${file.padEnd(48)} ${kib(bytes.length).padStart(11)} ${kib(brotli).padStart(11)} Brotli`);
  }
  for (const [kind, [raw, brotli]] of Object.entries(totals))
    console.log(`start ${kind}s: ${kib(raw)}, ${kib(brotli)} Brotli`);
}
