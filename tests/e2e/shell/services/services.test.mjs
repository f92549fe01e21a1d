// The real test build's framework services as the page reaches them: the generated capability table admits the
// main window's granted commands and refuses the rest, and the save dialog's answer may be written once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { createSandbox } from "../lib/sandbox.mjs";
import { launchApp } from "../lib/webdriver.mjs";

let home;
let app;
let chosen;

// Calls each [command, args] in the page, one after the other, and answers what each settled to: {ok} or {err}.
function callAll(calls) {
  return app.execute(
    `const native = window.__VADIVARI_NATIVE__;
     return (async () => {
       const settled = [];
       for (const [cmd, args] of arguments[0]) {
         settled.push(await native.invoke(cmd, args).then((ok) => ({ ok }), (err) => ({ err })));
       }
       return settled;
     })();`,
    [calls],
  );
}

const base64 = (text) => Buffer.from(text, "utf8").toString("base64");
const acl = (command) => ({ err: `Command ${command} not allowed by ACL` });

before(async () => {
  home = createSandbox("vv-services-");
  const documents = join(home.home, "Documentos");
  mkdirSync(documents, { recursive: true });
  chosen = join(documents, "vadivari-atividade.json");
  // Test builds answer the native dialogs from this list, in order.
  app = await launchApp({ sandbox: home, env: { VADIVARI_TEST_DIALOG: JSON.stringify([chosen, null]) } });
});

after(async () => {
  await app?.close();
  home?.remove();
});

test("the framework answers the configuration's identity and the window's state", async () => {
  const answers = await callAll([
    ["plugin:app|name", {}],
    ["plugin:app|version", {}],
    ["plugin:app|identifier", {}],
    ["plugin:app|set_app_theme", { theme: "dark" }],
    ["plugin:window|theme", {}],
    ["plugin:app|set_app_theme", { theme: null }],
    ["plugin:window|is_fullscreen", {}],
    ["plugin:deep-link|get_current", {}],
  ]);
  assert.deepEqual(answers, [
    { ok: "VadiVari" },
    { ok: "0.5.8" },
    { ok: "ai.kelvadore.chat" },
    { ok: null },
    { ok: "dark" },
    { ok: null },
    { ok: false },
    { ok: null },
  ]);
});

test("what the capability table does not grant is refused before any service", async () => {
  const answers = await callAll([
    ["plugin:window|show", {}],
    ["plugin:window|maximize", {}],
    ["plugin:window|set_focus", {}],
    ["plugin:process|exit", { code: 0 }],
    ["plugin:fs|read_file", { path: join(home.downloads, "x") }],
    ["plugin:fs|write_text_file", { path: join(home.downloads, "x"), data: "x" }],
    ["plugin:global-shortcut|register", { shortcuts: ["Ctrl+A"] }],
  ]);
  assert.deepEqual(answers, [
    acl("plugin:window|show"),
    acl("plugin:window|maximize"),
    acl("plugin:window|set_focus"),
    acl("plugin:process|exit"),
    acl("plugin:fs|read_file"),
    acl("plugin:fs|write_text_file"),
    acl("plugin:global-shortcut|register"),
  ]);
});

test("the opener takes web and mail links only", async () => {
  const answers = await callAll([
    ["plugin:opener|open_url", { url: "file:///etc/passwd" }],
    ["plugin:opener|open_url", { url: "javascript:alert(1)" }],
    ["plugin:opener|open_url", { url: "data:text/html,x" }],
    ["plugin:opener|reveal_item_in_dir", { paths: [home.downloads] }],
  ]);
  assert.deepEqual(answers, [
    { err: "Not allowed to open url file:///etc/passwd" },
    { err: "Not allowed to open url javascript:alert(1)" },
    { err: "Not allowed to open url data:text/html,x" },
    { err: `Not allowed to reveal path ${home.downloads}` },
  ]);
});

test("the save dialog's answer is written once; otherwise only Downloads", async () => {
  const activity = JSON.stringify({ dias: 365 }, null, 2);
  const answers = await callAll([
    [
      "plugin:dialog|save",
      { options: { defaultPath: "vadivari-atividade.json", filters: [{ name: "JSON", extensions: ["json"] }] } },
    ],
    ["plugin:fs|write_file", { path: chosen, data: base64(activity) }],
    ["plugin:fs|write_file", { path: chosen, data: base64("de novo") }],
    ["plugin:dialog|save", { options: {} }],
    ["plugin:fs|write_file", { path: join(home.downloads, "conversa.md"), data: base64("# Olá\n") }],
    ["plugin:fs|write_file", { path: `${home.downloads}/../fora.txt`, data: base64("x") }],
  ]);
  assert.deepEqual(answers, [
    { ok: chosen },
    { ok: null },
    { err: `forbidden path: ${chosen}` },
    { ok: null },
    { ok: null },
    { err: `forbidden path: ${home.downloads}/../fora.txt` },
  ]);
  assert.equal(readFileSync(chosen, "utf8"), activity);
  assert.equal(readFileSync(join(home.downloads, "conversa.md"), "utf8"), "# Olá\n");
  assert.equal(existsSync(join(home.home, "fora.txt")), false);
});
