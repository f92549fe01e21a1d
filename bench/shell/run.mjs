// The shell's benchmarks, run on demand (never by the tests). Each prints medians of at least 10 runs and the
// ratios against its floor and its peer:
//   - exec to first paint of the main window's page: the shell, a bare WebKitGTK program of ours loading the same
//     page (the floor), and `chromium --app` on the same page;
//   - page -> native -> page round trip of a command that does nothing: the shell's bridge against a bare
//     WebKitGTK echo handler;
//   - process-tree PSS of the idle window: the shell against the Chromium app window (and the bare floor);
//   - the real program (the test build's `vadivari`, its embedded dist/, against the stand-in service) to its
//     painted sign-in screen, its CPU time until then and its idle process-tree PSS, against bare WebKitGTK
//     loading the same dist/ from disk (the floor) and `chromium --app` on it (served over loopback http);
//   - the embedded asset set's warm round against dist/ (build/bench/assets/assets_bench, when built).
//
// The shell is measured through the shell fixture of the tests (the program's own start-up, run_shell, around a
// page folder), so that it can load the same page as the others. Usage (under a display; bench/shell/run.sh
// starts one when there is none):
//   node bench/shell/run.mjs [--runs N] [--only paint|echo|memory|signin|assets, or several with commas]
//     [--binary FILE]...
// Each --binary (another test build of the program, e.g. an older one copied aside) is one more way to the
// sign-in screen, in turn with the others.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, chmodSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { cpuMs, processTree } from "./processTree.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const pages = join(here, "pages");
const buildDir = process.env.VADIVARI_BUILD_DIR ?? join(root, "build");
const fixture = join(buildDir, "tests", "native", "shell", "shell_fixture");
const outDir = join(root, "bench", "out");
const bare = join(outDir, "bare_webkit");
const program = join(buildDir, "src", "vadivari");
const dist = process.env.VADIVARI_DIST_DIR ?? join(root, "dist");
const assetsBench = join(buildDir, "bench", "assets", "assets_bench");
const paintProbe = join(root, "src", "framework", "paint_probe.js");
// What the sign-in screen has once it is drawn.
const signInSelector = ".vn-login-card";
const paintedLine = "vadivari-paint-probe painted";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  return at >= 0 ? argv[at + 1] : fallback;
};
const runs = Math.max(5, Number(option("--runs", 10)));
const only = option("--only", null)?.split(",") ?? null;
const otherPrograms = argv.flatMap((arg, i) => (argv[i - 1] === "--binary" ? [arg] : []));
const wanted = (row) => !only || only.includes(row);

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

// PSS shares each page among every process on the machine that maps it, so other programs' WebKit processes
// lower it; USS (the private pages) does not move with them.
function memoryMiB(rootPid) {
  let pss = 0;
  let uss = 0;
  for (const pid of processTree(rootPid)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const kib = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))?.[1] ?? 0);
      pss += kib("Pss");
      uss += kib("Private_Clean") + kib("Private_Dirty");
    } catch {
      // gone meanwhile
    }
  }
  return { pss: pss / 1024, uss: uss / 1024 };
}

function pssMiB(rootPid) {
  return memoryMiB(rootPid).pss;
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

function chromiumFlags(home) {
  return [
    `--user-data-dir=${join(home.dir, "profile")}`,
    "--no-sandbox",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=1100,760",
  ];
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
        [`--app=file://${join(pages, page)}?port=${port}`, ...chromiumFlags(chromiumHome)],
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

// ---- the real program to its sign-in screen ------------------------------------------------------------------

// The stand-in's port the test build was configured with.
function bakedServicePort() {
  const cache = readFileSync(join(buildDir, "CMakeCache.txt"), "utf8");
  const match = cache.match(/^VADIVARI_SERVICE_URL:[A-Z]+=http:\/\/127\.0\.0\.1:(\d+)$/m);
  if (!match) {
    throw new Error("the build is not a loopback test build (VADIVARI_SERVICE_URL)");
  }
  return Number(match[1]);
}

const mediaTypes = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/vnd.microsoft.icon",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".ttf": "font/ttf",
};

// dist/ over loopback http for Chromium, the page shell with the paint probe in front of its own scripts; the
// probe's report comes back as POST /__painted.
function distServer() {
  const probe =
    "<script>window.webkit={messageHandlers:{vvPaintProbe:{postMessage(){" +
    'fetch("/__painted",{method:"POST"})}}}};' +
    `${readFileSync(paintProbe, "utf8")}(${JSON.stringify(signInSelector)});</script>`;
  const shell = readFileSync(join(dist, "index.html"), "utf8").replace("<head>", `<head>${probe}`);
  let waiting = null;
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (path === "/__painted") {
      response.writeHead(204);
      response.end();
      waiting?.(performance.now());
      waiting = null;
      return;
    }
    const file = join(dist, path);
    const served = file.startsWith(dist) && path !== "/" && existsSync(file) && statSync(file).isFile();
    const extension = served ? path.slice(path.lastIndexOf(".")) : ".html";
    response.writeHead(200, { "content-type": mediaTypes[extension] ?? "application/octet-stream" });
    response.end(served ? readFileSync(file) : shell);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        painted: () => new Promise((ok) => (waiting = ok)),
        close: () => {
          server.closeAllConnections();
          server.close();
        },
      }),
    );
  });
}

// Resolves with the time of the program's "painted" line on standard output.
function paintedOnStdout(child) {
  return new Promise((ok) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      const at = performance.now();
      if (text === null) {
        return;
      }
      text += chunk.toString("latin1");
      if (text.includes(paintedLine)) {
        text = null;
        ok(at);
      } else if (text.length > 4096) {
        text = text.slice(-64);
      }
    });
  });
}

// One start to the painted sign-in screen: ms from spawn, the tree's CPU ms then, its PSS after idleMs.
async function signInOnce(variant, idleMs) {
  const [command, args, env] = variant.command();
  const started = performance.now();
  const child = spawn(command, args, {
    env,
    detached: true,
    stdio: ["ignore", variant.served ? "ignore" : "pipe", "ignore"],
  });
  const painted = variant.served ? variant.served.painted() : paintedOnStdout(child);
  let timer;
  try {
    const at = await Promise.race([
      painted,
      new Promise((_, fail) => (timer = setTimeout(() => fail(new Error(`${variant.name}: no paint`)), 60000))),
    ]);
    const result = { ms: at - started, cpu: cpuMs(child.pid) };
    await new Promise((resolve) => setTimeout(resolve, idleMs));
    Object.assign(result, memoryMiB(child.pid));
    return result;
  } finally {
    clearTimeout(timer);
    await stop(child);
  }
}

// The ways to the sign-in screen. The shell and the bare floor each run twice: as they choose to paint (the shell
// paints on the CPU where GL would be software), and with WebKit's GL compositing.
const signInWays = ["vadivari", "vadivari, GL compositing", "bare WebKitGTK", "bare, CPU painting", "chromium --app"];

async function signInRows() {
  if (!existsSync(program) || !existsSync(join(dist, "index.html"))) {
    throw new Error(`no test build program at ${program} or no dist/ at ${dist}`);
  }
  const { startStandin } = await import("../../tests/standin/server.mjs");
  const standin = await startStandin({ port: bakedServicePort() });
  const served = await distServer();
  const homes = signInWays.map((name, i) => sandbox(`signin-${i}`));
  const otherHomes = otherPrograms.map((name, i) => sandbox(`signin-other-${i}`));
  const probe = { VADIVARI_TEST_PAINT_PROBE: signInSelector };
  const bareArgs = ["--probe", paintProbe, signInSelector, dist, "index.html"];
  const [programHome, programGlHome, bareHome, bareCpuHome, chromiumHome] = homes;
  const ways = [
    { name: signInWays[0], command: () => [program, [], { ...programHome.env, ...probe }] },
    {
      name: signInWays[1],
      command: () => [program, [], { ...programGlHome.env, ...probe, VADIVARI_TEST_HARDWARE_ACCELERATION: "webkit" }],
    },
    { name: signInWays[2], command: () => [bare, bareArgs, bareHome.env] },
    { name: signInWays[3], command: () => [bare, bareArgs, { ...bareCpuHome.env, BARE_WEBKIT_PAINT_ON_CPU: "1" }] },
    {
      name: signInWays[4],
      served,
      command: () => ["chromium", [`--app=${served.url}`, ...chromiumFlags(chromiumHome)], chromiumHome.env],
    },
    ...otherPrograms.map((binary, i) => ({
      name: binary,
      command: () => [binary, [], { ...otherHomes[i].env, ...probe }],
    })),
  ];
  const figures = new Map(ways.map((way) => [way.name, { ms: [], cpu: [], pss: [], uss: [] }]));
  try {
    // One uncounted start of each, then the ways in turn, so that the machine's load falls on all alike.
    for (const way of ways) {
      await signInOnce(way, 0);
    }
    for (let i = 0; i < runs; i++) {
      for (const way of ways) {
        const result = await signInOnce(way, 3000);
        const f = figures.get(way.name);
        f.ms.push(result.ms);
        f.cpu.push(result.cpu);
        f.pss.push(result.pss);
        f.uss.push(result.uss);
      }
    }
  } finally {
    served.close();
    await standin.close();
    for (const home of [...homes, ...otherHomes]) {
      rmSync(home.dir, { recursive: true, force: true });
    }
  }
  const medians = new Map();
  for (const [name, f] of figures) {
    medians.set(name, { ms: median(f.ms), cpu: median(f.cpu), pss: median(f.pss), uss: median(f.uss) });
  }
  return medians;
}

// The warm round of the page's assets, embedded against dist/, from the asset benchmark.
function assetRows() {
  if (!existsSync(assetsBench)) {
    return null;
  }
  const out = execFileSync(assetsBench, ["--rounds", "200", "--cold-rounds", "10"], { encoding: "utf8" });
  process.stdout.write(out);
  const match = out.match(/warm, median of \d+ rounds\s+([\d.]+) ms\s+([\d.]+) ms/);
  return match ? [Number(match[1]), Number(match[2])] : null;
}

// ---- main ------------------------------------------------------------------------------------------------------

const fixtureRows = ["paint", "echo", "memory"].some(wanted);
if (fixtureRows && !existsSync(fixture)) {
  console.error(`no shell fixture at ${fixture}: build the test build first (set VADIVARI_BUILD_DIR)`);
  process.exit(1);
}
const machine = () => {
  const [one, five] = readFileSync("/proc/loadavg", "utf8").split(" ");
  return `load average ${one} (1 min), ${five} (5 min) on ${availableParallelism()} CPUs`;
};
console.log(`machine at the start: ${machine()}`);
const summary = [];
buildBare();
const beacons = await beaconServer();
const v = variants(beacons.port);
try {
  if (wanted("paint")) {
    const shell = await measure(beacons, v.shell, "paint.html", (r) => r.ms);
    const floor = await measure(beacons, v.bare, "paint.html", (r) => r.ms);
    const peer = await measure(beacons, v.chromium, "paint.html", (r) => r.ms);
    console.log(
      `exec to first paint, ms (median of ${runs}): shell ${fmt(shell)}, bare WebKitGTK ${fmt(floor)}, ` +
        `chromium --app ${fmt(peer)}`,
    );
    console.log(`  shell / bare = ${fmt(shell / floor, 2)}   shell / chromium = ${fmt(shell / peer, 2)}`);
  }
  if (wanted("echo")) {
    const shell = await measure(beacons, v.shell, "echo.html", (r) => r.us);
    const floor = await measure(beacons, v.bare, "echo.html", (r) => r.us);
    console.log(
      `page-native-page round trip, us per call (median of ${runs} runs of 2000 calls): ` +
        `shell ${fmt(shell, 1)}, bare WebKitGTK echo ${fmt(floor, 1)}`,
    );
    console.log(`  shell / bare = ${fmt(shell / floor, 2)}`);
    summary.push(["page-native-page round trip (us)", fmt(shell, 1), `bare ${fmt(floor, 1)}`, fmt(shell / floor, 2)]);
  }
  if (wanted("memory")) {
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
  if (wanted("signin")) {
    const figures = await signInRows();
    console.log(`To the painted sign-in screen (median of ${runs} starts each, the ways in turn):`);
    const width = Math.max(28, ...[...figures.keys()].map((name) => name.length));
    console.log(
      `  ${"".padEnd(width)} ${"exec to paint ms".padStart(17)} ${"CPU ms".padStart(8)} ${"idle PSS MiB".padStart(13)} ${"idle USS MiB".padStart(13)}`,
    );
    for (const [name, f] of figures) {
      console.log(
        `  ${name.padEnd(width)} ${fmt(f.ms).padStart(17)} ${fmt(f.cpu).padStart(8)} ${fmt(f.pss, 1).padStart(13)} ${fmt(f.uss, 1).padStart(13)}`,
      );
    }
    const ours = figures.get("vadivari");
    const before = figures.get("vadivari, GL compositing");
    const floor = figures.get("bare WebKitGTK");
    const floorCpu = figures.get("bare, CPU painting");
    const peer = figures.get("chromium --app");
    const ratio = (a, b) => fmt(a / b, 2);
    summary.push(
      ["exec to painted sign-in (ms)", fmt(ours.ms), `bare ${fmt(floor.ms)}`, ratio(ours.ms, floor.ms)],
      ["", "", `bare, CPU ${fmt(floorCpu.ms)}`, ratio(ours.ms, floorCpu.ms)],
      ["", "", `chromium ${fmt(peer.ms)}`, ratio(ours.ms, peer.ms)],
      ["  the same, GL compositing", fmt(before.ms), `bare ${fmt(floor.ms)}`, ratio(before.ms, floor.ms)],
      ["CPU time until then (ms)", fmt(ours.cpu), `chromium ${fmt(peer.cpu)}`, ratio(ours.cpu, peer.cpu)],
      ["  the same, GL compositing", fmt(before.cpu), `chromium ${fmt(peer.cpu)}`, ratio(before.cpu, peer.cpu)],
      ["idle process-tree PSS (MiB)", fmt(ours.pss, 1), `chromium ${fmt(peer.pss, 1)}`, ratio(ours.pss, peer.pss)],
      ["  the same, GL compositing", fmt(before.pss, 1), `chromium ${fmt(peer.pss, 1)}`, ratio(before.pss, peer.pss)],
      ["idle process-tree USS (MiB)", fmt(ours.uss, 1), `chromium ${fmt(peer.uss, 1)}`, ratio(ours.uss, peer.uss)],
      ["  the same, GL compositing", fmt(before.uss, 1), `chromium ${fmt(peer.uss, 1)}`, ratio(before.uss, peer.uss)],
    );
    // Each other program against this build's.
    for (const binary of otherPrograms) {
      const other = figures.get(binary);
      summary.push(
        [`${binary}: to the sign-in (ms)`, fmt(other.ms), `vadivari ${fmt(ours.ms)}`, ratio(other.ms, ours.ms)],
        ["  CPU time until then (ms)", fmt(other.cpu), `vadivari ${fmt(ours.cpu)}`, ratio(other.cpu, ours.cpu)],
        [
          "  idle process-tree USS (MiB)",
          fmt(other.uss, 1),
          `vadivari ${fmt(ours.uss, 1)}`,
          ratio(other.uss, ours.uss),
        ],
      );
    }
  }
  if (wanted("assets")) {
    const assets = assetRows();
    if (assets) {
      summary.push([
        "warm round of the page's assets (ms)",
        fmt(assets[0], 3),
        `dist/ ${fmt(assets[1], 3)}`,
        fmt(assets[0] / assets[1], 2),
      ]);
    } else {
      console.log(`no asset benchmark at ${assetsBench} (configure with -DVADIVARI_BENCH=ON)`);
    }
  }
  if (summary.length) {
    console.log(`\nSide by side (medians; ratios from this one run; machine at the end: ${machine()})`);
    console.log(`  ${"figure".padEnd(40)} ${"ours".padStart(10)}   ${"against".padEnd(18)} ${"ratio".padStart(6)}`);
    for (const [name, ours, against, ratio] of summary) {
      console.log(`  ${name.padEnd(40)} ${ours.padStart(10)}   ${against.padEnd(18)} ${ratio.padStart(6)}`);
    }
  }
} finally {
  beacons.close();
  for (const home of v.homes) {
    rmSync(home.dir, { recursive: true, force: true });
  }
}
