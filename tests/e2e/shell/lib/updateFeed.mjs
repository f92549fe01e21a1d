// A newer release on the stand-in's update feed, signed with the key the test build trusts.

import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { arch } from "node:os";
import { join } from "node:path";
import { buildDir, programBinary } from "./paths.mjs";

// scripts/lib/build.sh makes this key pair for the build folder and bakes its public half into the build.
const secretKey = join(buildDir, "update-test-key", "minisign.key");

/** The feed's platform key of this machine. */
export const platform = `linux-${{ x64: "x86_64", arm64: "aarch64" }[arch()] ?? arch()}`;

/** Signs `bytes` with the build's test key (files in `dir`); answers the signature file's Base64, as the feed carries it. */
export function signWithBuildKey(bytes, dir, version) {
  if (!existsSync(secretKey)) throw new Error(`no update test key at ${secretKey}: build with scripts/lib/build.sh`);
  const file = join(dir, "package");
  writeFileSync(file, bytes);
  execFileSync("minisign", ["-S", "-s", secretKey, "-m", file, "-x", `${file}.minisig`, "-t", `vadivari ${version}`], {
    stdio: ["ignore", "ignore", "inherit"],
  });
  return readFileSync(`${file}.minisig`).toString("base64");
}

/** Publishes `bytes` as release `version` on the stand-in's feed; answers the control call's status. */
export async function publishRelease(standin, { version, bytes, dir }) {
  const published = await fetch(`${standin.url}/__standin/release`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({
      version,
      notes: "Correções",
      platform,
      file: `vadivari-${version}`,
      package: Buffer.from(bytes).toString("base64"),
      signature: signWithBuildKey(bytes, dir, version),
    }),
  });
  return published.status;
}

/** A copy of the program in the sandbox `home`, for a run that installs an update over the program it runs from. */
export function programCopy(home) {
  const bin = join(home.root, "bin");
  mkdirSync(bin, { recursive: true });
  const copy = join(bin, "vadivari");
  copyFileSync(programBinary, copy);
  return copy;
}
