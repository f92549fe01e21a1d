#!/usr/bin/env node
// The "system browser" of the sign-in tests: opens the page it is given, follows the service's redirects and, on a
// link of another scheme, hands it to the system (xdg-open), as a browser does with the kelvadore: callback.
//
//   node fakeBrowser.mjs <journal file> <url>
//
// Each step is one JSON line in the journal. The one-time code never goes there: the callback is recorded by its
// scheme, host and query keys, and its state.

import { execFile } from "node:child_process";
import { appendFileSync } from "node:fs";

const [journal, first] = process.argv.slice(2);
const maxHops = 10;
const stepTimeoutMs = 15_000;

function note(entry) {
  appendFileSync(journal, `${JSON.stringify(entry)}\n`);
}

function handOff(url) {
  return new Promise((resolve) => {
    execFile("xdg-open", [url], { timeout: stepTimeoutMs }, (failure) => {
      resolve(failure ? (failure.code ?? failure.signal ?? "failed") : 0);
    });
  });
}

async function browse(start) {
  note({ opened: start });
  let url = new URL(start);
  for (let hop = 0; hop < maxHops; hop++) {
    if (url.protocol !== "http:" && url.protocol !== "https:") {
      const callback = {
        scheme: url.protocol,
        host: url.host,
        keys: [...url.searchParams.keys()],
        state: url.searchParams.get("state"),
      };
      note({ callback, handOff: await handOff(url.href) });
      return 0;
    }
    const response = await fetch(url, { redirect: "manual", signal: AbortSignal.timeout(stepTimeoutMs) });
    // A page may send the browser on with "Refresh: 0; url=...", as the service's page of the app link does.
    const refresh = /^\s*0\s*;\s*url=(.+)$/i.exec(response.headers.get("refresh") ?? "");
    if (response.status === 200 && refresh) {
      url = new URL(refresh[1].trim(), url);
      continue;
    }
    const location = response.headers.get("location");
    if (response.status < 300 || response.status > 399 || location === null) {
      note({ stopped: url.pathname, status: response.status });
      return 1;
    }
    url = new URL(location, url);
  }
  note({ stopped: "too many redirects" });
  return 1;
}

browse(first).then(
  (code) => process.exit(code),
  (failure) => {
    note({ failed: String(failure?.message ?? failure) });
    process.exit(1);
  },
);
