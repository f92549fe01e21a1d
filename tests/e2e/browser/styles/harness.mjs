// Harness of the style check: builds the stylesheet, opens the fixture pages in Debian's Chromium and reads
// computed styles. Colours are compared as numbers after the page itself has resolved the expected value, because
// the engine serialises mixed colours differently from plain ones.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../../../..");
const WEB = join(ROOT, "web");
const FIXTURES = join(WEB, "styles", "fixtures");
export const ORIGIN = "http://fixtures.vadivari.test";

const requireFromWeb = createRequire(join(WEB, "package.json"));

// ---------------------------------------------------------------------------
// Tokens as the design gives them; the check compares the built stylesheet against these.
// ---------------------------------------------------------------------------

export const LIGHT = {
  "--background": "#fcfcfb",
  "--foreground": "#242525",
  "--card": "#fff",
  "--card-foreground": "#242525",
  "--card-muted": "#f6f6f4",
  "--popover": "#fff",
  "--popover-foreground": "#242525",
  "--sidebar": "#f3f3f1",
  "--sidebar-foreground": "#242525",
  "--sidebar-border": "#e3e5e0",
  "--primary": "#292b2d",
  "--primary-foreground": "#fff",
  "--primary-text": "#245db5",
  "--secondary": "#eeefec",
  "--secondary-foreground": "#242525",
  "--muted": "#f3f3f1",
  "--muted-foreground": "#6c706e",
  "--accent": "#e9eae7",
  "--accent-foreground": "#242525",
  "--border": "#e3e5e0",
  "--input": "#daddd6",
  "--ring": "#4785d4",
  "--surface-hover": "#e9ebe6",
  "--brand-wash": "#eef4fc",
};

export const DARK = {
  "--background": "#080d14",
  "--foreground": "#e8eef7",
  "--card": "#111b27",
  "--card-foreground": "#e8eef7",
  "--card-muted": "#142030",
  "--popover": "#142030",
  "--popover-foreground": "#e8eef7",
  "--sidebar": "#080e16",
  "--sidebar-foreground": "#e8eef7",
  "--sidebar-border": "#1b2838",
  "--primary": "#e6e9e4",
  "--primary-foreground": "#232525",
  "--primary-text": "#9cc3f5",
  "--secondary": "#182433",
  "--secondary-foreground": "#e8eef7",
  "--muted": "#121e2c",
  "--muted-foreground": "#9baabc",
  "--accent": "#203044",
  "--accent-foreground": "#e8eef7",
  "--border": "#233143",
  "--input": "#30435b",
  "--ring": "#4785d4",
  "--surface-hover": "#1b2b40",
  "--brand-wash": "#243448",
};

export const STATUS_LIGHT = {
  "--destructive": "#dc2626",
  "--destructive-foreground": "#fff",
  "--success": "#059669",
  "--success-foreground": "#fff",
  "--warning": "#d97706",
  "--warning-foreground": "#fff",
  "--info": "#0e7490",
  "--info-foreground": "#fff",
};

export const STATUS_DARK = {
  "--destructive": "#ef4444",
  "--destructive-foreground": "#0c0c0c",
  "--success": "#10b981",
  "--success-foreground": "#0c0c0c",
  "--warning": "#f59e0b",
  "--warning-foreground": "#0c0c0c",
  "--info": "#22b8cf",
  "--info-foreground": "#0c0c0c",
};

/** The token values in force for a `data-theme` value (null: none) under a system scheme. */
export function tokensFor(theme, scheme) {
  const semantic = theme === "dark" || (theme == null && scheme === "dark") ? DARK : LIGHT;
  return { ...semantic, ...(scheme === "dark" ? STATUS_DARK : STATUS_LIGHT) };
}

/**
 * Turns the design notation into a CSS colour with literal values: "--x" is the token, "--x 12%" the token mixed
 * with transparent, "--x 72% over --y" the token mixed with another colour; anything else is a literal.
 */
export function colourExpression(expr, tokens) {
  const value = (name) => {
    if (!name.startsWith("--")) return name;
    if (!(name in tokens)) throw new Error(`unknown token ${name}`);
    return tokens[name];
  };
  const over = /^(\S+) (\d+(?:\.\d+)?)% over (\S+)$/.exec(expr);
  if (over) return `color-mix(in srgb, ${value(over[1])} ${over[2]}%, ${value(over[3])})`;
  const alpha = /^(\S+) (\d+(?:\.\d+)?)%$/.exec(expr);
  if (alpha) return `color-mix(in srgb, ${value(alpha[1])} ${alpha[2]}%, transparent)`;
  return value(expr);
}

/** Parses a computed colour ("rgb(...)", "rgba(...)" or "color(srgb ...)") into [r, g, b, a] with r, g, b in 0..255. */
export function parseColour(text) {
  let m = /^rgba?\(([^)]+)\)$/.exec(text.trim());
  if (m) {
    const parts = m[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    return [parts[0], parts[1], parts[2], parts[3] ?? 1];
  }
  m = /^color\(srgb ([^)]+)\)$/.exec(text.trim());
  if (m) {
    const parts = m[1]
      .split(/[\s/]+/)
      .filter(Boolean)
      .map(Number);
    return [parts[0] * 255, parts[1] * 255, parts[2] * 255, parts[3] ?? 1];
  }
  throw new Error(`not a colour: ${text}`);
}

export function sameColour(actual, expected) {
  const a = parseColour(actual);
  const e = parseColour(expected);
  // Fully transparent colours are equal whatever their channels.
  if (a[3] < 0.005 && e[3] < 0.005) return true;
  return a.slice(0, 3).every((v, i) => Math.abs(v - e[i]) <= 1.5) && Math.abs(a[3] - e[3]) <= 0.01;
}

// ---------------------------------------------------------------------------
// Build and browser
// ---------------------------------------------------------------------------

/** Builds the web interface into a temporary folder; answers the stylesheet assets and the folder. */
export function buildStylesheet() {
  const outDir = mkdtempSync(join(tmpdir(), "vadivari-styles-"));
  const vite = join(dirname(requireFromWeb.resolve("vite/package.json")), "bin", "vite.js");
  const run = spawnSync(process.execPath, [vite, "build", "--logLevel", "warn"], {
    cwd: WEB,
    env: { ...process.env, VADIVARI_DIST_DIR: outDir },
    encoding: "utf8",
  });
  if (run.status !== 0) {
    rmSync(outDir, { recursive: true, force: true });
    throw new Error(`vite build failed:\n${run.stdout}\n${run.stderr}`);
  }
  const assets = join(outDir, "assets");
  const cssFiles = readdirSync(assets).filter((f) => f.endsWith(".css"));
  return {
    outDir,
    cssFiles,
    css: cssFiles.length > 0 ? readFileSync(join(assets, cssFiles[0]), "utf8") : "",
    cleanup: () => rmSync(outDir, { recursive: true, force: true }),
  };
}

const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

/** Debian's Chromium; never a downloaded browser. Each launch gets a fresh temporary profile. */
export async function launchBrowser() {
  const { chromium } = requireFromWeb("playwright-core");
  // Playwright hides scrollbars in headless mode; the chat screen's own scrollbars are part of what is checked.
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
    ignoreDefaultArgs: ["--hide-scrollbars"],
  });
}

/** A context that serves the fixture pages and the built stylesheet from a host that never reaches the network. */
export async function fixtureContext(browser, css, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 760 }, ...options });
  await context.route(`${ORIGIN}/**`, (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path === "/vadivari.css") return route.fulfill({ contentType: "text/css", body: css });
    const name = path.slice(1);
    if (/^[a-z-]+\.html$/.test(name)) {
      return route.fulfill({ contentType: "text/html", body: readFileSync(join(FIXTURES, name), "utf8") });
    }
    return route.fulfill({ status: 404, body: "" });
  });
  return context;
}

export async function openFixture(context, name) {
  const page = await context.newPage();
  await page.goto(`${ORIGIN}/${name}.html`);
  return page;
}

// ---------------------------------------------------------------------------
// State and settling
// ---------------------------------------------------------------------------

/**
 * Sets the system preferences, the viewport and the root attributes. `theme` null removes data-theme; `root` maps
 * other root attributes to values (null removes one).
 */
export async function setState(
  page,
  { theme = "light", scheme = "light", motion = "no-preference", width = 1100, height = 760, root = {} } = {},
) {
  await page.setViewportSize({ width, height });
  await page.emulateMedia({ colorScheme: scheme, reducedMotion: motion });
  await page.evaluate(
    ({ theme, root }) => {
      const html = document.documentElement;
      const set = (name, value) => (value == null ? html.removeAttribute(name) : html.setAttribute(name, value));
      set("data-theme", theme);
      for (const [name, value] of Object.entries(root)) set(name, value);
    },
    { theme, root },
  );
  await settle(page);
}

/**
 * Ends running transitions and finite animations, so computed styles show the values at rest. Endless ones cannot
 * finish; they are paused instead (their computed properties stay), which also spares the software renderer from
 * painting frames that nobody looks at.
 */
export async function settle(page) {
  await page.evaluate(() => {
    document.body.getBoundingClientRect();
    for (const animation of document.getAnimations()) {
      if (animation.effect?.getComputedTiming().iterations === Infinity) animation.pause();
      else animation.finish();
    }
  });
}

/** Moves the pointer off everything interactive and drops the focus. */
export async function rest(page) {
  await page.mouse.move(1, 1);
  await page.evaluate(() => document.activeElement?.blur?.());
}

// ---------------------------------------------------------------------------
// Probes
// ---------------------------------------------------------------------------

const stripFont = (v) => v.replace(/["'\s]/g, "");

/**
 * Reads one probe: `prop` is a CSS property, or "@width", "@height", "@left", "@right", "@top", "@bottom" for the
 * element's box. Answers the value as a string, or a number for the box.
 */
export async function read(page, selector, prop, pseudo) {
  return page.evaluate(
    ({ selector, prop, pseudo }) => {
      const el = document.querySelector(selector);
      if (!el) return { missing: true };
      if (prop.startsWith("@")) return el.getBoundingClientRect()[prop.slice(1)];
      return getComputedStyle(el, pseudo ?? null).getPropertyValue(prop);
    },
    { selector, prop, pseudo },
  );
}

/** Resolves a colour expression to the engine's computed form, through a scratch element. */
export async function resolveColour(page, css) {
  return page.evaluate((css) => {
    const probe = document.createElement("span");
    probe.style.color = css;
    document.body.append(probe);
    const value = getComputedStyle(probe).color;
    probe.remove();
    return value;
  }, css);
}

/** Resolves a context-free CSS value of `prop` to its computed form, through a scratch element. */
export async function resolveCss(page, prop, css) {
  return page.evaluate(
    ({ prop, css }) => {
      const probe = document.createElement("div");
      probe.style.setProperty(prop, css);
      document.body.append(probe);
      const value = getComputedStyle(probe).getPropertyValue(prop);
      probe.remove();
      return value;
    },
    { prop, css },
  );
}

/**
 * Applies an interaction for one probe: "hover" or "focus" on `on` (default: the probed element). Answers once the
 * page has settled.
 */
const disturbed = new WeakSet();

async function interact(page, probe) {
  if (disturbed.has(page)) {
    await rest(page);
    disturbed.delete(page);
  }
  if (probe.state) disturbed.add(page);
  const target = probe.on ?? probe.sel;
  if (probe.state === "hover") await page.hover(target, { force: true });
  if (probe.state === "focus") {
    await page.focus(target);
    const visible = await page.evaluate((s) => document.querySelector(s).matches(":focus-visible"), target);
    if (!visible) throw new Error(`${target} did not take keyboard focus`);
  }
  await settle(page);
}

/**
 * Checks a table of probes under the current page state; answers the list of mismatches (empty when all hold).
 * A probe: { sel, prop, want, state?, on?, pseudo?, colour?, font?, css?, near? }. `want` is a colour expression
 * when `colour` is set (or the property's name says colour); a font stack when `font` is set; with `css`, a CSS
 * value that the engine resolves for the same property, in which "{expression}" stands for a colour expression;
 * a number, compared within `near` (default 0.5), for box reads and numeric wants; a RegExp to match; else the
 * exact computed text.
 */
export async function checkProbes(page, probes, tokens) {
  const failures = [];
  for (const probe of probes) {
    await interact(page, probe);
    const actual = await read(page, probe.sel, probe.prop, probe.pseudo);
    const label = `${probe.sel}${probe.pseudo ?? ""}${probe.state ? `:${probe.state}` : ""} ${probe.prop}`;
    if (actual && typeof actual === "object" && actual.missing) {
      failures.push(`${label}: no such element`);
      continue;
    }
    const isColour = probe.colour ?? /(^|-)color$|^background-color$|^fill$|^stroke$/.test(probe.prop);
    if (isColour) {
      const expected = await resolveColour(page, colourExpression(probe.want, tokens));
      // A custom property reads as written ("#fff"); let the engine resolve it like the expected value.
      const computed = /^(rgb|color\()/.test(actual) ? actual : await resolveColour(page, actual);
      if (!sameColour(computed, expected)) failures.push(`${label}: ${actual}, want ${probe.want} (${expected})`);
    } else if (probe.css) {
      const text = probe.want.replace(/\{([^}]+)\}/g, (_, expr) => colourExpression(expr, tokens));
      const expected = await resolveCss(page, probe.prop, text);
      if (actual !== expected) failures.push(`${label}: "${actual}", want ${probe.want} ("${expected}")`);
    } else if (probe.want instanceof RegExp) {
      if (!probe.want.test(actual)) failures.push(`${label}: "${actual}", want ${probe.want}`);
    } else if (probe.font) {
      if (stripFont(actual) !== stripFont(probe.want)) failures.push(`${label}: ${actual}, want ${probe.want}`);
    } else if (typeof probe.want === "number") {
      const value = typeof actual === "number" ? actual : parseFloat(actual);
      if (!(Math.abs(value - probe.want) <= (probe.near ?? 0.5)))
        failures.push(`${label}: ${actual}, want ${probe.want}`);
    } else if (actual !== probe.want) {
      failures.push(`${label}: "${actual}", want "${probe.want}"`);
    }
  }
  if (disturbed.has(page)) await rest(page);
  disturbed.delete(page);
  return failures;
}

/** Where screenshots go: VADIVARI_ARTEFACT_DIR when set, else a folder in the temporary directory. */
export function shotDir() {
  const dir = process.env.VADIVARI_ARTEFACT_DIR
    ? join(process.env.VADIVARI_ARTEFACT_DIR, "styles")
    : join(tmpdir(), "vadivari-style-shots");
  mkdirSync(dir, { recursive: true });
  return dir;
}

/** The two schemes a page is checked in: light and dark, each with its own tokens. */
export const SCHEMES = [
  { theme: "light", scheme: "light" },
  { theme: "dark", scheme: "dark" },
];

/**
 * Runs a probe table under one page state and fails with every mismatch listed. The tokens follow what `setState`
 * sets: a state without `theme` is the light theme, whatever the system scheme.
 */
export async function expectProbes(page, state, probes) {
  await setState(page, state);
  const theme = "theme" in state ? state.theme : "light";
  const failures = await checkProbes(page, probes, tokensFor(theme, state.scheme ?? "light"));
  assert.deepEqual(failures, [], `${JSON.stringify(state)}\n  ${failures.join("\n  ")}`);
}

/** Checks the probes on the page in each scheme, with `extra` state (a width, motion) added to each. */
export async function expectStylesInSchemes(page, probes, extra = {}) {
  for (const scheme of SCHEMES) await expectProbes(page, { ...scheme, ...extra }, probes);
}
