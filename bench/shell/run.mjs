// The shell's benchmarks, run on demand (never by the tests). Each prints medians of at least 10 runs and the
// ratios against its floor and its peer:
//   - exec to first paint of the main window's page: the shell, a bare WebKitGTK program of ours loading the same
//     page (the floor), and `chromium --app` on the same page;
//   - page -> native -> page round trip of a command that does nothing: the shell's bridge against a bare
//     WebKitGTK echo handler;
//   - process-tree PSS of the idle window: the shell against the Chromium app window (and the bare floor).
//
// The shell is measured through the shell fixture of the tests (the program's own start-up, run_shell, around a
// page folder), so that it can load the same page as the others. Usage (under a display; bench/shell/run.sh
// starts one when there is none):
//   node bench/shell/run.mjs [--runs N] [--only paint|echo|memory]
import { spawn, spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, chmodSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const pages = join(here, "pages");
const buildDir = process.env.VADIVARI_BUILD_DIR ?? join(root, "build");
const fixture = join(buildDir, "tests", "native", "shell", "shell_fixture");
const outDir = join(root, "bench", "out");
const bare = join(outDir, "bare_webkit");

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv[at + 1] : fallback;
};
const runs = Math.max(10, Number(option("--runs", 10)));
const only = option("--only", null);

// ---- helpers ---------------------------------------------------------------------------------------------------

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function buildBare() {
  const source = join(here, "bare_webkit.cpp");
  if (existsSync(bare) && statSync(bare).mtimeMs > statSync(source).mtimeMs) {
    return;
  }
  mkdirSync(outDir, { recursive: true });
  const flags = spawnSync("pkg-config", ["--cflags", "--libs", "webkit2gtk-4.1"], { encoding: "utf8" });
  if (flags.status !== 0) {
    throw new Error("pkg-config webkit2gtk-4.1 failed");
  }
  const built = spawnSync("g++", ["-std=c++20", "-O2", source, "-o", bare, ...flags.stdout.trim().split(/\s+/)], {
    stdio: "inherit",
  });
  if (built.status !== 0) {
    throw new Error("building bare_webkit failed");
  }
}

// One private home for a program: its storage and single instance are its own, and stay warm between runs.
function sandbox(name) {
  const dir = mkdtempSync(join(tmpdir(), `vv-bench-${name}-`));
  for (const sub of ["home", "data", "config", "cache", "runtime"]) {
    mkdirSync(join(dir, sub), { recursive: true });
  }
  chmodSync(join(dir, "runtime"), 0o700);
  return {
    dir,
    env: {
      ...process.env,
      HOME: join(dir, "home"),
      XDG_DATA_HOME: join(dir, "data"),
      XDG_CONFIG_HOME: join(dir, "config"),
      XDG_CACHE_HOME: join(dir, "cache"),
      XDG_RUNTIME_DIR: join(dir, "runtime"),
    },
  };
}

// The beacons the pages send: GET /painted, GET /echo?us=...
function beaconServer() {
  let waiting = null;
  const server = createServer((request, response) => {
    response.writeHead(204, { "access-control-allow-origin": "*" });
    response.end();
    if (waiting) {
      const url = new URL(request.url, "http://127.0.0.1");
      const w = waiting;
      waiting = null;
      w({ at: performance.now(), path: url.pathname, query: url.searchParams });
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({
        port: server.address().port,
        next(timeoutMs) {
          return new Promise((ok, fail) => {
            const timer = setTimeout(() => {
              waiting = null;
              fail(new Error("no beacon"));
            }, timeoutMs);
            waiting = (beacon) => {
              clearTimeout(timer);
              ok(beacon);
            };
          });
        },
        close: () => server.close(),
      });
    });
  });
}

function processTree(rootPid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) {
        children.set(ppid, []);
      }
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const tree = [];
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    tree.push(pid);
    stack.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function pssMiB(rootPid) {
  let kib = 0;
  for (const pid of processTree(rootPid)) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+) kB/m);
      kib += match ? Number(match[1]) : 0;
    } catch {
      // gone meanwhile
    }
  }
  return kib / 1024;
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return;
  }
  const exited = new Promise((resolve) => child.once("exit", resolve));
  try {
    process.kill(-child.pid, "SIGTERM");
  } catch {
    return;
  }
  const timer = setTimeout(() => {
    try {
      process.kill(-child.pid, "SIGKILL");
    } catch {}
  }, 5000);
  await exited;
  clearTimeout(timer);
  // Let helper processes of the group go too before the next run.
  await new Promise((resolve) => setTimeout(resolve, 300));
}

// Starts a program, waits for its page's beacon, optionally measures the idle tree, and stops it.
async function once(beacons, variant, page, { idleMs = 0 } = {}) {
  const [command, args, env] = variant.command(page);
  const wait = beacons.next(60000);
  const started = performance.now();
  const child = spawn(command, args, { env, detached: true, stdio: "ignore" });
  try {
    const beacon = await wait;
    const result = { ms: beacon.at - started, us: Number(beacon.query.get("us")) };
    if (idleMs > 0) {
      await new Promise((resolve) => setTimeout(resolve, idleMs));
      result.pss = pssMiB(child.pid);
    }
    return result;
  } finally {
    await stop(child);
  }
}

function variants(port) {
  const shellHome = sandbox("shell");
  const bareHome = sandbox("bare");
  const chromiumHome = sandbox("chromium");
  return {
    homes: [shellHome, bareHome, chromiumHome],
    shell: {
      name: "shell",
      command: (page) => [
        fixture,
        [],
        { ...shellHome.env, SHELL_FIXTURE_PAGES: pages, SHELL_FIXTURE_PAGE: `${page}?port=${port}` },
      ],
    },
    bare: { name: "bare WebKitGTK", command: (page) => [bare, [pages, `${page}?port=${port}`], bareHome.env] },
    chromium: {
      name: "chromium --app",
      command: (page) => [
        "chromium",
        [
          `--app=file://${join(pages, page)}?port=${port}`,
          `--user-data-dir=${join(chromiumHome.dir, "profile")}`,
          "--no-sandbox",
          "--no-first-run",
          "--no-default-browser-check",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--window-size=1100,760",
        ],
        chromiumHome.env,
      ],
    },
  };
}

async function measure(beacons, variant, page, pick, options) {
  await once(beacons, variant, page, options); // warm-up, not counted
  const values = [];
  for (let i = 0; i < runs; i++) {
    values.push(pick(await once(beacons, variant, page, options)));
  }
  return median(values);
}

const fmt = (n, digits = 0) => n.toFixed(digits);

// ---- main ------------------------------------------------------------------------------------------------------

if (!existsSync(fixture)) {
  console.error(`no shell fixture at ${fixture}: build the test build first (set VADIVARI_BUILD_DIR)`);
  process.exit(1);
}
buildBare();
const beacons = await beaconServer();
const v = variants(beacons.port);
try {
  if (!only || only === "paint") {
    const shell = await measure(beacons, v.shell, "paint.html", (r) => r.ms);
    const floor = await measure(beacons, v.bare, "paint.html", (r) => r.ms);
    const peer = await measure(beacons, v.chromium, "paint.html", (r) => r.ms);
    console.log(
      `exec to first paint, ms (median of ${runs}): shell ${fmt(shell)}, bare WebKitGTK ${fmt(floor)}, ` +
        `chromium --app ${fmt(peer)}`,
    );
    console.log(`  shell / bare = ${fmt(shell / floor, 2)}   shell / chromium = ${fmt(shell / peer, 2)}`);
  }
  if (!only || only === "echo") {
    const shell = await measure(beacons, v.shell, "echo.html", (r) => r.us);
    const floor = await measure(beacons, v.bare, "echo.html", (r) => r.us);
    console.log(
      `page-native-page round trip, us per call (median of ${runs} runs of 2000 calls): ` +
        `shell ${fmt(shell, 1)}, bare WebKitGTK echo ${fmt(floor, 1)}`,
    );
    console.log(`  shell / bare = ${fmt(shell / floor, 2)}`);
  }
  if (!only || only === "memory") {
    const idle = { idleMs: 3000 };
    const shell = await measure(beacons, v.shell, "paint.html", (r) => r.pss, idle);
    const floor = await measure(beacons, v.bare, "paint.html", (r) => r.pss, idle);
    const peer = await measure(beacons, v.chromium, "paint.html", (r) => r.pss, idle);
    console.log(
      `idle process-tree PSS, MiB (median of ${runs}): shell ${fmt(shell, 1)}, bare WebKitGTK ` +
        `${fmt(floor, 1)}, chromium --app ${fmt(peer, 1)}`,
    );
    console.log(`  shell / chromium = ${fmt(shell / peer, 2)}   shell / bare = ${fmt(shell / floor, 2)}`);
  }
} finally {
  beacons.close();
  for (const home of v.homes) {
    rmSync(home.dir, { recursive: true, force: true });
  }
}
