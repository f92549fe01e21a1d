// Makes the page-script document that the shell embeds: {"script": the whole of browser-dom.js, ending with a
// line break}, in ASCII. Usage: node build-dom.mjs <output.json>
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const source = fileURLToPath(new URL("./browser-dom.js", import.meta.url));
const output = process.argv[2];
if (!output) {
  process.stderr.write("usage: node build-dom.mjs <output.json>\n");
  process.exit(2);
}
let script = readFileSync(source, "utf8");
if (!script.endsWith("\n")) script += "\n";
// ASCII only, so the document embeds as plain bytes; the escapes decode to the same text.
const document = JSON.stringify({ script }).replace(
  /[\u007f-\uffff]/g,
  (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`,
);
writeFileSync(`${output}.tmp`, document);
renameSync(`${output}.tmp`, output);
