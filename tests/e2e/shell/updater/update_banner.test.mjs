// The update banner of the real test build against the stand-in's feed: a newer version signed with the key the
// build trusts is offered, downloaded, verified and written over the program. The program runs from a copy, so
// the install replaces that copy and never the build's executable.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, statSync } from "node:fs";
import { programBinary } from "../lib/paths.mjs";
import { createSandbox } from "../lib/sandbox.mjs";
import { startServiceStandin } from "../lib/standin.mjs";
import { programCopy, publishRelease } from "../lib/updateFeed.mjs";
import { launchApp, waitFor } from "../lib/webdriver.mjs";

const newProgram = "#!/bin/sh\necho 'vadivari 0.6.0'\n";

let home;
let standin;
let app;
let installed;

// The banner's title, line and buttons, or null while there is none.
const bannerParts = () =>
  app.execute(`
    const banner = document.querySelector(".vn-atualizacao");
    return banner && [...banner.querySelectorAll("strong, small, button")].map((part) => part.textContent);`);

before(async () => {
  home = createSandbox("vv-update-");
  installed = programCopy(home);
  standin = await startServiceStandin();
  const status = await publishRelease(standin, { version: "0.6.0", bytes: Buffer.from(newProgram), dir: home.root });
  assert.equal(status, 204);
  app = await launchApp({ sandbox: home, binary: installed });
});

after(async () => {
  await app?.close();
  await standin?.close();
  home?.remove();
});

test("a newer signed version on the feed brings up the banner and the title bar's button", async () => {
  // The quiet check runs a few seconds after start.
  const parts = await waitFor(bannerParts, { timeoutMs: 20_000, message: "the update banner" });
  assert.deepEqual(parts, ["Nova versão disponível", "VadiVari 0.6.0", "Atualizar", "Agora não"]);
  const button = await app.find(".vn-window-acessorio .vn-botao-atualizar");
  assert.ok(button, "the title bar offers the update too");
  const checks = standin.log.filter((entry) => entry.path === "/descargas/desktop/latest.json");
  assert.equal(checks.length, 1, "one check");
  assert.equal(checks[0].headers["x-vorn-client"], "vadivari-desktop/0.5.8 (linux)");
  await app.screenshot("update-banner-available");
});

test("Atualizar downloads the package, verifies it and installs it over the program", async () => {
  await app.click(await app.find(".vn-atualizacao .vn-atualizacao-acao"));
  const parts = await waitFor(
    async () => {
      const now = await bannerParts();
      return now?.[0].startsWith("Versão") && now;
    },
    { timeoutMs: 20_000, message: "the installed state" },
  );
  assert.deepEqual(parts, [
    "Versão 0.6.0 instalada",
    "Reinicia para a começares a usar.",
    "Reiniciar agora",
    "Mais tarde",
  ]);
  assert.equal(readFileSync(installed, "utf8"), newProgram);
  assert.ok(statSync(installed).mode & 0o100, "the new program can be run");
  assert.equal(
    readFileSync(programBinary).subarray(0, 4).toString("latin1"),
    "\x7fELF",
    "the build's own file untouched",
  );
  await app.screenshot("update-banner-installed");
});
