// The local run's registration (scripts/lib/scheme.sh): the build it runs becomes the kelvadore: handler in the
// user's own XDG folders, the defaults under HOME when the variables are not set, and nothing else is touched.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { chmod, mkdir, mkdtemp, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { promisify } from "node:util";
import { repoRoot } from "../lib/paths.mjs";
import { desktopEntryName, execWords, readDesktopEntry } from "./schemeHandler.mjs";

const run = promisify(execFile);

let work;

before(async () => {
  work = await mkdtemp(join(tmpdir(), "vadivari-local-run-"));
});
after(() => rm(work, { recursive: true, force: true }));

/** Runs vadivari_register_scheme with only these variables besides PATH; answers its result or its failure. */
function register(executable, env) {
  const script = `source "${repoRoot}scripts/lib/scheme.sh" && vadivari_register_scheme "$1"`;
  return run("bash", ["-c", script, "register", executable], {
    env: { PATH: process.env.PATH, VADIVARI_ROOT: repoRoot, XDG_CURRENT_DESKTOP: "X-Generic", ...env },
  });
}

/** The handler xdg-mime names for the scheme with these folders. */
async function defaultHandler(env) {
  const { stdout } = await run("xdg-mime", ["query", "default", "x-scheme-handler/kelvadore"], {
    env: { PATH: process.env.PATH, XDG_CURRENT_DESKTOP: "X-Generic", XDG_DATA_DIRS: join(work, "none"), ...env },
  });
  return stdout.trim();
}

describe("registering the local build for kelvadore: links", () => {
  let program;

  before(async () => {
    // A path with a blank, as a build folder may have.
    const build = join(work, "my build", "src");
    await mkdir(build, { recursive: true });
    program = join(build, "vadivari");
    await writeFile(program, "#!/bin/sh\n");
    await chmod(program, 0o755);
  });

  for (const [name, folders] of [
    ["the folders under HOME when no XDG variable is set", (home) => ({ env: { HOME: home } })],
    [
      "the XDG folders the user set",
      (home) => ({
        env: { HOME: home, XDG_DATA_HOME: join(home, "data"), XDG_CONFIG_HOME: join(home, "config") },
        dataHome: join(home, "data"),
        configHome: join(home, "config"),
      }),
    ],
  ]) {
    it(`writes the entry naming the build and makes it the default in ${name}`, async () => {
      const home = await mkdtemp(join(work, "home-"));
      const { env, dataHome = join(home, ".local/share"), configHome = join(home, ".config") } = folders(home);
      await register(program, env);
      const entry = await readDesktopEntry(join(dataHome, "applications", desktopEntryName));
      assert.deepEqual(execWords(entry.Exec), [program, "%u"]);
      assert.equal(entry.MimeType, "x-scheme-handler/kelvadore;");
      assert.match(await readFile(join(configHome, "mimeapps.list"), "utf8"), /x-scheme-handler\/kelvadore=/);
      assert.equal(
        await defaultHandler({ HOME: home, XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: configHome }),
        desktopEntryName,
      );
    });
  }

  it("refuses a program that is not there, with a sentence and nothing written", async () => {
    const home = await mkdtemp(join(work, "home-"));
    await assert.rejects(register(join(work, "missing", "vadivari"), { HOME: home }), (failure) => {
      assert.match(failure.stderr, /The program to register is missing or not executable: /);
      return true;
    });
    assert.deepEqual(await readdir(home), []);
  });
});
