// The program's keyring entry as the Secret Service holds it, read and cleared with secret-tool on the test's own
// session bus (the one the program uses).

import { execFile } from "node:child_process";

const entry = ["service", "ai.kelvadore.chat", "username", "device-token"];

function secretTool(args) {
  return new Promise((resolve, reject) => {
    execFile("secret-tool", args, { timeout: 10_000 }, (failure, stdout, stderr) => {
      resolve({ code: failure ? failure.code : 0, stdout, stderr, failure });
    });
  }).then((outcome) => {
    if (typeof outcome.code !== "number") {
      throw new Error(`secret-tool ${args[0]} did not finish: ${outcome.failure?.message}`);
    }
    return outcome;
  });
}

/** The stored session token, or null when there is no entry. */
export async function storedToken() {
  const { code, stdout, stderr } = await secretTool(["lookup", ...entry]);
  if (code === 0) return stdout;
  // secret-tool answers 1 with nothing on stderr when nothing matches.
  if (code === 1 && stderr.trim() === "") return null;
  throw new Error(`secret-tool lookup failed (${code}): ${stderr.trim()}`);
}

/**
 * Removes the entry (none is fine), so each test file starts and ends signed out. The keyring daemon can answer a
 * clear with "Object does not exist" when the item went away meanwhile (the program's own token_clear of an earlier
 * test), so what counts is that no entry is left afterwards.
 */
export async function clearStoredToken() {
  let last = "";
  for (let attempt = 0; attempt < 3; attempt += 1) {
    const { code, stderr } = await secretTool(["clear", ...entry]);
    if (code === 0 || stderr.trim() === "") return;
    last = `secret-tool clear failed (${code}): ${stderr.trim()}`;
    if ((await storedToken()) === null) return;
  }
  throw new Error(last);
}
