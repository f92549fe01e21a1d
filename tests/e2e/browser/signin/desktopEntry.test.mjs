// The Linux side of the sign-in callback: `cmake --install` puts the program, its desktop entry and its icons in
// place, and with the entry registered a kelvadore: link opened through xdg-open starts the program with the link
// as its one argument.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { chmod, mkdir, mkdtemp, readFile, rm, stat, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { promisify } from "node:util";
import { repoRoot } from "../lib/paths.mjs";
import { desktopEntryName, execWords, installSchemeHandler, readDesktopEntry } from "./schemeHandler.mjs";

const run = promisify(execFile);
const callbackUrl = `kelvadore://auth?state=${"s".repeat(43)}&code=${"c".repeat(64)}`;

let work;

before(async () => {
  work = await mkdtemp(join(tmpdir(), "vadivari-desktop-entry-"));
});
after(() => rm(work, { recursive: true, force: true }));

/** Width and height from a PNG file's header. */
async function pngSize(path) {
  const bytes = await readFile(path);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

describe("cmake --install", () => {
  let project;

  before(async () => {
    // A project with a stand-in `vadivari` target that takes the install rules as the root build does.
    project = join(work, "project");
    await mkdir(project);
    await writeFile(join(project, "main.c"), "int main(void) { return 0; }\n");
    const lists = [
      "cmake_minimum_required(VERSION 3.25)",
      "project(entry C)",
      "add_executable(vadivari main.c)",
      `include("${repoRoot}cmake/Install.cmake")`,
    ];
    await writeFile(join(project, "CMakeLists.txt"), `${lists.join("\n")}\n`);
    await run("cmake", ["-S", project, "-B", join(project, "build")]);
    await run("cmake", ["--build", join(project, "build")]);
  });

  for (const [name, prefix] of [
    ["a plain prefix", "prefix"],
    ["a prefix with a blank and a percent sign", "my 100% prefix"],
  ]) {
    it(`installs the program, its kelvadore: entry and the icons under ${name}`, async () => {
      const root = join(work, prefix);
      await run("cmake", ["--install", join(project, "build"), "--prefix", root]);
      assert.ok((await stat(join(root, "bin/vadivari"))).mode & 0o100, "the program is executable");
      const entry = await readDesktopEntry(join(root, "share/applications", desktopEntryName));
      assert.equal(entry.Type, "Application");
      assert.equal(entry.Name, "VadiVari");
      assert.equal(entry.Icon, "ai.kelvadore.chat");
      assert.equal(entry.Terminal, "false");
      assert.equal(entry.MimeType, "x-scheme-handler/kelvadore;");
      assert.deepEqual(execWords(entry.Exec), [join(root, "bin/vadivari"), "%u"]);
      for (const [size, pixels] of [
        ["32x32", 32],
        ["128x128", 128],
        ["256x256", 256],
      ]) {
        const icon = join(root, "share/icons/hicolor", size, "apps/ai.kelvadore.chat.png");
        assert.deepEqual(await pngSize(icon), [pixels, pixels]);
      }
    });
  }
});

describe("the handler registered in temporary XDG folders", () => {
  let dataHome;
  let configHome;
  let recorder;
  let argsFile;

  before(async () => {
    dataHome = join(work, "data");
    configHome = join(work, "config");
    argsFile = join(work, "args.json");
    // Stands in for the program: writes the arguments it was started with.
    recorder = join(work, "vadivari-recorder");
    const record = `require("node:fs").writeFileSync(${JSON.stringify(argsFile)}, JSON.stringify(process.argv.slice(2)));`;
    await writeFile(recorder, `#!/usr/bin/env node\n${record}\n`);
    await chmod(recorder, 0o755);
    await installSchemeHandler({ executable: recorder, dataHome, configHome });
  });

  it("writes the entry with the program as Exec and makes it the scheme's default", async () => {
    const entry = await readDesktopEntry(join(dataHome, "applications", desktopEntryName));
    assert.deepEqual(execWords(entry.Exec), [recorder, "%u"]);
    assert.equal(entry.MimeType, "x-scheme-handler/kelvadore;");
    const defaults = await readFile(join(configHome, "mimeapps.list"), "utf8");
    assert.match(defaults, /\[Default Applications\]\nx-scheme-handler\/kelvadore=ai\.kelvadore\.chat\.desktop\n/);
  });

  it("xdg-open of a kelvadore: link starts the program with the link as its one argument", async () => {
    const empty = join(work, "empty");
    await mkdir(empty, { recursive: true });
    // Only the temporary folders count; DISPLAY only tells xdg-open that a desktop is there (nothing connects to it).
    const env = {
      PATH: process.env.PATH,
      HOME: work,
      XDG_DATA_HOME: dataHome,
      XDG_CONFIG_HOME: configHome,
      XDG_DATA_DIRS: empty,
      XDG_CONFIG_DIRS: empty,
      XDG_CURRENT_DESKTOP: "X-Generic",
      DISPLAY: ":0",
    };
    await run("xdg-open", [callbackUrl], { env });
    assert.deepEqual(JSON.parse(await readFile(argsFile, "utf8")), [callbackUrl]);
  });

  it("refuses to register without both folders named", async () => {
    await assert.rejects(
      run("cmake", [
        `-DVADIVARI_EXECUTABLE=${recorder}`,
        `-DVADIVARI_XDG_DATA_HOME=${dataHome}`,
        "-P",
        join(repoRoot, "cmake/Install.cmake"),
      ]),
      /VADIVARI_XDG_CONFIG_HOME/,
    );
  });
});
