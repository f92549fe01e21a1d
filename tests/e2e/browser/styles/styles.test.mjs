// Style check of the theme, the base rules and the frame: the built stylesheet on the fixture pages in Chromium,
// computed styles compared with the design's values in both schemes and at the breakpoints, and a few screenshots
// for the human eye (written to a temporary folder, never compared).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { join } from "node:path";

import {
  LIGHT,
  DARK,
  STATUS_LIGHT,
  STATUS_DARK,
  buildStylesheet,
  SCHEMES,
  checkProbes,
  expectProbes,
  expectStylesInSchemes,
  colourExpression,
  fixtureContext,
  launchBrowser,
  openFixture,
  read,
  resolveColour,
  rest,
  sameColour,
  setState,
  settle,
  shotDir,
  tokensFor,
} from "./harness.mjs";

const BODY_FONT = '-apple-system,BlinkMacSystemFont,"Segoe UI",sans-serif';
const ROUNDED_FONT =
  'ui-rounded,"SF Pro Rounded","SF Pro Display",-apple-system,BlinkMacSystemFont,"Segoe UI",sans-serif';
const MONO_FONT = 'ui-monospace,SFMono-Regular,Menlo,Monaco,Consolas,"Liberation Mono","Courier New",monospace';

// The two schemes every colour table runs in; the status tokens follow the emulated system preference.
let build;
let browser;
let context;
const pages = {};

/** The fixture page of that name, opened once and brought to the front: input to a background tab is throttled. */
async function page(name) {
  pages[name] ??= await openFixture(context, name);
  await pages[name].bringToFront();
  return pages[name];
}

before(async () => {
  build = buildStylesheet();
  browser = await launchBrowser();
  context = await fixtureContext(browser, build.css);
});

after(async () => {
  await browser?.close();
  build?.cleanup();
});

// ===========================================================================
// Build
// ===========================================================================

test("the build emits one stylesheet for the whole interface", () => {
  assert.equal(build.cssFiles.length, 1, `stylesheets: ${build.cssFiles.join(", ")}`);
});

// ===========================================================================
// Tokens and scheme choice
// ===========================================================================

describe("tokens", () => {
  // Each case: the root attribute, the system scheme, the semantic table in force, the status table in force and
  // the root's colour-scheme ("normal" when nothing is declared).
  const cases = [
    { theme: "light", scheme: "dark", semantic: LIGHT, status: STATUS_DARK, colorScheme: "light" },
    { theme: "dark", scheme: "light", semantic: DARK, status: STATUS_LIGHT, colorScheme: "dark" },
    { theme: null, scheme: "dark", semantic: DARK, status: STATUS_DARK, colorScheme: "dark" },
    { theme: null, scheme: "light", semantic: LIGHT, status: STATUS_LIGHT, colorScheme: "normal" },
    { theme: "light", scheme: "light", semantic: LIGHT, status: STATUS_LIGHT, colorScheme: "light" },
    { theme: "dark", scheme: "dark", semantic: DARK, status: STATUS_DARK, colorScheme: "dark" },
  ];

  test("every token takes the value of the chosen scheme, the status tokens the system's, live", async () => {
    // One page for all cases: the switches must restyle without a reload.
    const p = await page("base");
    const failures = [];
    for (const c of cases) {
      await setState(p, { theme: c.theme, scheme: c.scheme });
      const label = `data-theme=${c.theme ?? "(none)"} system=${c.scheme}`;
      for (const [token, want] of Object.entries({ ...c.semantic, ...c.status })) {
        const actual = await resolveColour(p, `var(${token})`);
        if (!sameColour(actual, await resolveColour(p, want)))
          failures.push(`${label} ${token}: ${actual}, want ${want}`);
      }
      const tokens = { ...c.semantic, ...c.status };
      for (const [token, expr] of [
        ["--vn-work-aviso", "--warning 72% over --foreground"],
        ["--vn-work-suave", "--muted-foreground 80% over --foreground"],
      ]) {
        const actual = await resolveColour(p, `var(${token})`);
        const want = await resolveColour(p, colourExpression(expr, tokens));
        if (!sameColour(actual, want)) failures.push(`${label} ${token}: ${actual}, want ${expr}`);
      }
      const scheme = await read(p, "html", "color-scheme");
      if (scheme !== c.colorScheme) failures.push(`${label} color-scheme: ${scheme}, want ${c.colorScheme}`);
    }
    assert.deepEqual(failures, [], failures.join("\n"));
  });

  test("the radius and the mono stack are one value in both schemes", async () => {
    const p = await page("base");
    for (const scheme of SCHEMES) {
      await setState(p, scheme);
      const radius = await p.evaluate(() => {
        const el = document.createElement("div");
        el.style.width = "var(--radius)";
        document.body.append(el);
        const width = getComputedStyle(el).width;
        el.remove();
        return width;
      });
      assert.equal(radius, "10px");
    }
    await expectProbes(p, { theme: "dark", scheme: "dark" }, [
      { sel: "#probe-pre", prop: "font-family", want: MONO_FONT, font: true },
    ]);
  });

  test("the Tailwind colour names paint the tokens", async () => {
    await expectStylesInSchemes(await page("base"), [
      { sel: "#u-muted", prop: "color", want: "--muted-foreground" },
      { sel: "#u-primary", prop: "color", want: "--primary" },
    ]);
  });
});

// ===========================================================================
// Base rules
// ===========================================================================

describe("base rules", () => {
  test("the document fills the window and never scrolls", async () => {
    const p = await page("base");
    await expectProbes(p, { width: 900, height: 600 }, [
      { sel: "html", prop: "@height", want: 600 },
      { sel: "body", prop: "@height", want: 600 },
      { sel: "#root", prop: "@height", want: 600 },
      { sel: "body", prop: "margin", want: "0px" },
      { sel: "body", prop: "overflow", want: "hidden" },
      { sel: "body", prop: "font-family", want: BODY_FONT, font: true },
      { sel: "body", prop: "-webkit-font-smoothing", want: "antialiased" },
      { sel: "html", prop: "line-height", want: "24px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "body", prop: "color", want: "--foreground" },
      { sel: "body", prop: "background-color", want: "--background" },
    ]);
  });

  test("controls: hidden stays hidden, fonts inherit, buttons point, disabled fades", async () => {
    await expectProbes(await page("base"), {}, [
      { sel: "#hidden-flex", prop: "display", want: "none" },
      { sel: "#probe-input", prop: "font-family", want: ROUNDED_FONT, font: true },
      { sel: "#probe-textarea", prop: "font-family", want: ROUNDED_FONT, font: true },
      { sel: "#probe-select", prop: "font-family", want: ROUNDED_FONT, font: true },
      { sel: "#probe-textarea", prop: "resize", want: "vertical" },
      { sel: "#plain-button", prop: "cursor", want: "pointer" },
      { sel: "#plain-button", prop: "opacity", want: "1" },
      { sel: "#disabled-button", prop: "opacity", want: "0.45" },
      { sel: "#disabled-button", prop: "cursor", want: "not-allowed" },
    ]);
  });

  test("keyboard focus draws the ring outside the control", async () => {
    const focusRing = (sel) => [
      { sel, state: "focus", prop: "outline-style", want: "solid" },
      { sel, state: "focus", prop: "outline-width", want: "2px" },
      { sel, state: "focus", prop: "outline-offset", want: "3px" },
      { sel, state: "focus", prop: "outline-color", want: "--ring" },
    ];
    await expectStylesInSchemes(await page("base"), [
      ...focusRing("#plain-button"),
      ...focusRing("#probe-link"),
      ...focusRing("#probe-select"),
    ]);
  });

  test("screen-reader text takes no room", async () => {
    await expectProbes(await page("base"), {}, [
      { sel: "#sr-only", prop: "position", want: "absolute" },
      { sel: "#sr-only", prop: "@width", want: 1 },
      { sel: "#sr-only", prop: "@height", want: 1 },
      { sel: "#sr-only", prop: "margin", want: "-1px" },
      { sel: "#sr-only", prop: "overflow", want: "hidden" },
      { sel: "#sr-only", prop: "clip", want: "rect(0px, 0px, 0px, 0px)" },
      { sel: "#sr-only", prop: "white-space", want: "nowrap" },
    ]);
  });

  test("scrollbars in the chat screen are 10px, the conversation list's 6px", async () => {
    const p = await page("chat-frame");
    await setState(p, { height: 600 });
    const gutter = (sel) =>
      p.evaluate((s) => {
        const el = document.querySelector(s);
        return { bar: el.offsetWidth - el.clientWidth, overflows: el.scrollHeight > el.clientHeight };
      }, sel);
    assert.deepEqual(await gutter("#shell-scroller"), { bar: 10, overflows: true });
    const list = await gutter("#conversation-list");
    assert.ok(list.overflows, "the list must overflow for this check");
    assert.equal(list.bar, 6);
  });

  test("the Tailwind utilities keep their meaning", async () => {
    await expectProbes(await page("base"), {}, [
      { sel: "#u-size-3", prop: "@width", want: 12 },
      { sel: "#u-size-3-5", prop: "@height", want: 14 },
      { sel: "#u-size-4", prop: "@width", want: 16 },
      { sel: "#u-size-5", prop: "@height", want: 20 },
      { sel: "#u-spin", prop: "animation-name", want: "spin" },
      { sel: "#u-spin", prop: "animation-duration", want: "1s" },
      { sel: "#u-spin", prop: "animation-iteration-count", want: "infinite" },
      { sel: "#u-transition", prop: "transition-duration", want: "0.15s" },
      { sel: "#u-transition", prop: "transition-timing-function", want: "cubic-bezier(0.4, 0, 0.2, 1)" },
      { sel: "#u-text-11", prop: "font-size", want: "11px" },
      { sel: "#u-max-w", prop: "max-width", want: "672px" },
    ]);
  });
});

// ===========================================================================
// Reading font and size
// ===========================================================================

describe("reading font and size", () => {
  // The probe reads the two properties the way the bubbles do, with `inherit` as fallback, inside the chat screen.
  const fonts = [
    ["serif", 'Georgia,"Times New Roman",serif'],
    ["mono", 'ui-monospace,"SFMono-Regular",Consolas,monospace'],
    ["system", ROUNDED_FONT],
    ["fantasia", ROUNDED_FONT],
    [null, ROUNDED_FONT],
  ];
  const sizes = [
    ["small", "14px"],
    ["large", "18px"],
    ["normal", "16px"],
    ["enorme", "16px"],
    [null, "16px"],
  ];

  test("data-chat-font sets the reading font; system, unknown or absent inherit", async () => {
    const p = await page("base");
    for (const [value, want] of fonts) {
      await expectProbes(p, { root: { "data-chat-font": value } }, [
        { sel: "#reading", prop: "font-family", want, font: true },
      ]);
    }
  });

  test("data-chat-size sets the reading size; normal, unknown or absent inherit", async () => {
    const p = await page("base");
    for (const [value, want] of sizes) {
      await expectProbes(p, { root: { "data-chat-size": value } }, [{ sel: "#reading", prop: "font-size", want }]);
    }
  });

  after(async () => {
    await setState(await page("base"), { root: { "data-chat-font": null, "data-chat-size": null } });
  });
});

// ===========================================================================
// Motion
// ===========================================================================

describe("reduced motion", () => {
  const moving = [
    { sel: "#animated-probe", prop: "animation-name", want: "vn-menu-in-up" },
    { sel: "#pseudo-probe", pseudo: "::before", prop: "animation-name", want: "vn-blink" },
    { sel: "#u-spin", prop: "animation-name", want: "spin" },
  ];
  const stopped = moving.map((probe) => ({ ...probe, want: "none" }));
  const transitions = [
    { sel: "#transition-probe", prop: "transition-duration", want: "0.12s" },
    { sel: "#pseudo-probe", pseudo: "::before", prop: "transition-duration", want: "1s" },
  ];
  const noTransitions = [
    { sel: "#transition-probe", prop: "transition-property", want: "none" },
    { sel: "#transition-probe", prop: "transition-duration", want: "0s" },
    { sel: "#pseudo-probe", pseudo: "::before", prop: "transition-duration", want: "0s" },
    { sel: "html", prop: "scroll-behavior", want: "auto" },
  ];

  test("without either switch everything moves", async () => {
    await expectProbes(await page("base"), { root: { "data-reduce-motion": null } }, [...moving, ...transitions]);
  });

  test("data-reduce-motion=true stops animations and transitions, pseudo-elements included", async () => {
    await expectProbes(await page("base"), { root: { "data-reduce-motion": "true" } }, [...stopped, ...noTransitions]);
  });

  test("the system preference stops animations but keeps transitions, also with data-reduce-motion=false", async () => {
    await expectProbes(await page("base"), { motion: "reduce", root: { "data-reduce-motion": "false" } }, [
      ...stopped,
      ...transitions,
    ]);
  });

  test("every keyframes name the other areas refer to exists", async () => {
    const names = await (
      await page("base")
    ).evaluate(() => {
      const found = new Set();
      const walk = (rules) => {
        for (const rule of rules) {
          if (rule instanceof CSSKeyframesRule) found.add(rule.name);
          else if (rule.cssRules) walk(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules);
      return [...found];
    });
    const wanted = [
      "vn-menu-in",
      "vn-menu-in-up",
      "vn-title-slide",
      "vn-msg-in",
      "vn-blink",
      "vn-wait-breathe",
      "vn-wait-spin",
      "vn-wait-sweep",
      "vn-wait-blink",
      "vn-flash-pulse",
      "vn-image-drift",
      "vn-image-breathe",
      "vn-canvas-in",
      "vn-rec-pulse",
      "vn-mic-pulse",
      "vn-toast-in",
      "vn-work-pulsar",
      "vn-work-pulse",
      "vn-agent-spin",
      "vn-atualizacao-roda",
      "spin",
    ];
    assert.deepEqual(
      wanted.filter((n) => !names.includes(n)),
      [],
    );
  });

  after(async () => {
    await setState(await page("base"), { root: { "data-reduce-motion": null } });
  });
});

// ===========================================================================
// Window chrome
// ===========================================================================

describe("window chrome", () => {
  test("colours of the chrome, its slots and buttons", async () => {
    const p = await page("chat-frame");
    await expectStylesInSchemes(p, [
      { sel: "#window", prop: "background-color", want: "--background" },
      { sel: "#chrome", prop: "background-color", want: "--background" },
      { sel: "#chrome", prop: "border-bottom-color", want: "--border" },
      { sel: "#sidebar-slot", prop: "background-color", want: "--sidebar" },
      { sel: "#sidebar-slot", prop: "border-right-color", want: "--sidebar-border" },
      { sel: "#header", prop: "background-color", want: "--background" },
      { sel: "#control-min", prop: "color", want: "--foreground" },
      { sel: "#control-min", prop: "background-color", want: "transparent" },
      { sel: "#control-min", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#control-close", state: "hover", prop: "background-color", want: "#c42b1c" },
      { sel: "#control-close", state: "hover", prop: "color", want: "#fff" },
      { sel: "#rail-collapse", prop: "color", want: "--muted-foreground" },
      { sel: "#rail-collapse", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#switch-toolbar", prop: "background-color", want: "--secondary" },
      { sel: "#switch-chat", prop: "background-color", want: "--card" },
      { sel: "#switch-chat", prop: "color", want: "--foreground" },
      { sel: "#switch-code", prop: "background-color", want: "transparent" },
      { sel: "#update-button", prop: "background-color", want: "--primary 12%" },
      { sel: "#update-button", prop: "border-top-color", want: "--primary 28%" },
      { sel: "#update-button", prop: "color", want: "--primary" },
      { sel: "#update-button", state: "hover", prop: "background-color", want: "--primary 20%" },
      { sel: "#update-button", state: "hover", prop: "border-top-color", want: "--primary 40%" },
      { sel: "#update-button", state: "focus", prop: "outline-color", want: "--primary" },
    ]);
  });

  test("sizes: 56px chrome, 232px sidebar slot, 46px window buttons, full-height toolbar", async () => {
    await expectProbes(await page("chat-frame"), {}, [
      { sel: "#window", prop: "@height", want: 760 },
      { sel: "#chrome", prop: "@height", want: 56 },
      { sel: "#chrome", prop: "user-select", want: "none" },
      { sel: "#sidebar-slot", prop: "@width", want: 232 },
      { sel: "#toolbar-slot", prop: "@height", want: 55 },
      { sel: "#header", prop: "@height", want: 55 },
      { sel: "#header", prop: "min-height", want: "0px" },
      { sel: "#header", prop: "padding-left", want: "20px" },
      { sel: "#header", prop: "padding-right", want: "20px" },
      { sel: "#header", prop: "border-bottom-style", want: "none" },
      { sel: "#control-close", prop: "@width", want: 46 },
      { sel: "#control-close", prop: "@height", want: 55 },
      { sel: "#control-close", prop: "@right", want: 1100 },
      { sel: "#acessorio", prop: "display", want: "flex" },
      { sel: "#acessorio", prop: "padding", want: "0px 12px 0px 4px" },
      { sel: "#shell", prop: "@height", want: 704 },
      { sel: "#content", prop: "overflow", want: "hidden" },
    ]);
  });

  test("the update button: pill, busy state with tabular figures and a turning icon", async () => {
    await expectProbes(await page("chat-frame"), {}, [
      { sel: "#update-button", prop: "@height", want: 30 },
      { sel: "#update-button", prop: "column-gap", want: "6px" },
      { sel: "#update-button", prop: "padding", want: "0px 12px" },
      { sel: "#update-button", prop: "border-top-left-radius", want: "999px" },
      { sel: "#update-button", prop: "font-size", want: "13px" },
      { sel: "#update-button", prop: "font-weight", want: "600" },
      { sel: "#update-button", prop: "white-space", want: "nowrap" },
      { sel: "#update-button", state: "focus", prop: "outline-width", want: "2px" },
      { sel: "#update-button", state: "focus", prop: "outline-offset", want: "2px" },
    ]);
    const app = await page("app-frame");
    await expectProbes(app, {}, [
      { sel: "#update-busy", prop: "cursor", want: "default" },
      { sel: "#update-busy", prop: "font-variant-numeric", want: "tabular-nums" },
      { sel: "#update-busy svg", prop: "animation-name", want: "vn-atualizacao-roda" },
      { sel: "#update-busy svg", prop: "animation-duration", want: "1.2s" },
      { sel: "#update-busy svg", prop: "animation-timing-function", want: "linear" },
      { sel: "#update-busy svg", prop: "animation-iteration-count", want: "infinite" },
    ]);
    // Busy: hovering changes nothing.
    await expectStylesInSchemes(app, [
      { sel: "#update-busy", state: "hover", prop: "background-color", want: "--primary 12%" },
    ]);
  });

  test("empty slots merge with the chrome; an empty accessory takes no room", async () => {
    const p = await page("base");
    await expectStylesInSchemes(p, [
      { sel: "#sidebar-slot", prop: "background-color", want: "--background" },
      { sel: "#sidebar-slot", prop: "border-right-color", want: "transparent" },
    ]);
    await expectProbes(p, {}, [
      { sel: "#sidebar-slot", prop: "@width", want: 232 },
      { sel: "#acessorio", prop: "display", want: "none" },
    ]);
  });

  test("the sidebar toolbar: collapse button, icon-only workspace switch at the right end", async () => {
    const p = await page("chat-frame");
    await expectProbes(p, {}, [
      { sel: "#sidebar-toolbar", prop: "column-gap", want: "8px" },
      { sel: "#sidebar-toolbar", prop: "padding", want: "0px 12px" },
      { sel: "#rail-collapse", prop: "@width", want: 30 },
      { sel: "#rail-collapse", prop: "@height", want: 32 },
      { sel: "#rail-collapse", prop: "border-top-left-radius", want: "6px" },
      // Slot 232px with its 1px edge inside, toolbar padding 12px.
      { sel: "#switch-toolbar", prop: "@right", want: 219 },
      { sel: "#switch-toolbar", prop: "padding", want: "3px" },
      { sel: "#switch-toolbar", prop: "border-top-left-radius", want: "8px" },
      { sel: "#switch-toolbar", prop: "column-gap", want: "0px" },
      { sel: "#switch-chat", prop: "@width", want: 27 },
      { sel: "#switch-chat", prop: "@height", want: 30 },
      { sel: "#switch-chat", prop: "border-top-left-radius", want: "5px" },
      { sel: "#switch-chat", prop: "box-shadow", want: "0 1px 3px #00000014", css: true },
      { sel: "#switch-chat span", prop: "@width", want: 0 },
    ]);
    // The hidden label still names the buttons.
    assert.equal(await p.getByRole("button", { name: "Chat", exact: true }).count(), 1);
    assert.equal(await p.getByRole("button", { name: "Code", exact: true }).count(), 1);
  });

  test("outside the chrome the workspace switch shows its labels and shares the width", async () => {
    const p = await page("base");
    await expectProbes(p, {}, [
      { sel: "#probe-switch", prop: "margin", want: "0px 14px 12px" },
      { sel: "#probe-switch", prop: "column-gap", want: "3px" },
      { sel: "#probe-switch-current", prop: "min-height", want: "32px" },
      { sel: "#probe-switch-current", prop: "font-size", want: "12px" },
      { sel: "#probe-switch-current", prop: "font-weight", want: "550" },
      { sel: "#probe-switch-current", prop: "column-gap", want: "8px" },
      { sel: "#probe-switch-current", prop: "box-shadow", want: "0 1px 3px #0000000a", css: true },
    ]);
    const widths = await p.evaluate(() =>
      ["#probe-switch-current", "#probe-switch-other"].map(
        (s) => document.querySelector(s).getBoundingClientRect().width,
      ),
    );
    assert.ok(Math.abs(widths[0] - widths[1]) < 0.5 && widths[0] > 80, `button widths ${widths}`);
    await expectStylesInSchemes(p, [
      { sel: "#probe-switch-current", prop: "color", want: "--foreground" },
      { sel: "#probe-switch-current", prop: "background-color", want: "--card" },
      { sel: "#probe-switch-other", prop: "color", want: "--muted-foreground" },
    ]);
  });

  test("macOS: 78px kept clear for the system buttons, except in full screen", async () => {
    const p = await page("chat-frame");
    const cases = [
      ["vn-desktop-window is-windows", "none", 0],
      ["vn-desktop-window is-mac", "block", 78],
      ["vn-desktop-window is-mac is-fullscreen", "none", 0],
    ];
    for (const [classes, display, width] of cases) {
      await p.evaluate((c) => (document.getElementById("window").className = c), classes);
      await expectProbes(p, {}, [
        { sel: "#native-space", prop: "display", want: display },
        { sel: "#native-space", prop: "@width", want: width },
      ]);
    }
    await p.evaluate(() => (document.getElementById("window").className = "vn-desktop-window is-windows"));
  });

  test("short of room, and never by the window's width, the toolbars lose their caption and tighten", async () => {
    const room = (p, value) => p.evaluate((v) => (document.getElementById("chrome").dataset.room = v), value);
    const p = await page("app-frame");
    // Each case: the window's width, the chrome's measures, the toolbar's side padding and gap, the caption's display.
    const cases = [
      [720, "", "20px", "12px", "block"],
      [1400, "uncentred chips", "20px", "12px", "none"],
      [1400, "uncentred chips gaps", "14px", "8px", "none"],
    ];
    for (const [width, measures, padding, gap, caption] of cases) {
      await room(p, measures);
      await expectProbes(p, { width }, [
        { sel: "#page-toolbar", prop: "padding-left", want: padding },
        { sel: "#page-toolbar", prop: "padding-right", want: padding },
        { sel: "#page-toolbar", prop: "column-gap", want: gap },
        { sel: "#toolbar-caption", prop: "display", want: caption },
      ]);
    }
    await room(p, "");
    const chat = await page("chat-frame");
    await room(chat, "uncentred chips gaps");
    await expectProbes(chat, { width: 1100 }, [
      { sel: "#header", prop: "column-gap", want: "8px" },
      { sel: "#header", prop: "padding-left", want: "14px" },
    ]);
    await room(chat, "");
    await expectProbes(chat, { width: 720 }, [{ sel: "#header", prop: "padding-left", want: "20px" }]);
  });
});

// ===========================================================================
// Page frame and navigation
// ===========================================================================

describe("page frame", () => {
  test("colours of the rail, the navigation and the page", async () => {
    await expectStylesInSchemes(await page("app-frame"), [
      { sel: "#app-frame", prop: "background-color", want: "--sidebar" },
      { sel: "#rail", prop: "background-color", want: "--sidebar" },
      { sel: "#rail", prop: "border-right-color", want: "--sidebar-border" },
      { sel: "#nav-conversas", prop: "color", want: "--foreground" },
      { sel: "#nav-conversas", prop: "background-color", want: "transparent" },
      { sel: "#nav-conversas", state: "hover", prop: "background-color", want: "--surface-hover" },
      { sel: "#nav-conversas svg", prop: "color", want: "--muted-foreground" },
      { sel: "#nav-conversas svg", on: "#nav-conversas", state: "hover", prop: "color", want: "--foreground" },
      { sel: "#nav-current", prop: "background-color", want: "--accent" },
      { sel: "#nav-current", state: "hover", prop: "background-color", want: "--accent" },
      { sel: "#nav-current svg", prop: "color", want: "--foreground" },
      { sel: "#rail-label", prop: "color", want: "--muted-foreground" },
      { sel: "#rail-empty", prop: "color", want: "--muted-foreground" },
      { sel: "#toolbar-caption", prop: "color", want: "--muted-foreground" },
      { sel: "#hero-sub", prop: "color", want: "--muted-foreground" },
    ]);
  });

  test("layout: 232px rail of three rows, toolbar in the chrome, centred content", async () => {
    await expectProbes(await page("app-frame"), {}, [
      { sel: "#rail", prop: "@width", want: 232 },
      { sel: "#rail", prop: "display", want: "grid" },
      { sel: "#rail .vn-sidebar-bottom", prop: "@bottom", want: 760 },
      { sel: "#app-nav", prop: "padding", want: "10px 8px" },
      { sel: "#app-nav", prop: "row-gap", want: "2px" },
      { sel: "#app-nav", prop: "overflow", want: "visible" },
      { sel: "#nav-current", prop: "@height", want: 36 },
      { sel: "#nav-current", prop: "font-size", want: "13px" },
      { sel: "#nav-current", prop: "font-weight", want: "450" },
      { sel: "#nav-current", prop: "padding", want: "8px 10px" },
      { sel: "#nav-current", prop: "border-top-left-radius", want: "6px" },
      { sel: "#rail-projects", prop: "min-height", want: "80px" },
      { sel: "#rail-projects", prop: "padding", want: "0px 8px 8px" },
      { sel: "#rail-projects", prop: "overflow-y", want: "auto" },
      { sel: "#rail-label", prop: "font-size", want: "11px" },
      { sel: "#rail-label", prop: "font-weight", want: "500" },
      { sel: "#rail-label", prop: "margin", want: "14px 12px 10px" },
      { sel: "#rail-empty", prop: "font-size", want: "12px" },
      { sel: "#rail-empty", prop: "line-height", want: "19.2px" },
      { sel: "#page-toolbar", prop: "@height", want: 55 },
      { sel: "#page-toolbar", prop: "justify-content", want: "space-between" },
      { sel: "#page-toolbar", prop: "border-bottom-style", want: "none" },
      { sel: "#page-toolbar", prop: "font-size", want: "12px" },
      { sel: "#page-toolbar", prop: "white-space", want: "nowrap" },
      { sel: "#toolbar-caption", prop: "font-size", want: "11px" },
      { sel: "#app-main", prop: "@left", want: 232 },
      { sel: "#app-scroll", prop: "scrollbar-gutter", want: "stable" },
      { sel: "#app-scroll", prop: "overflow-y", want: "auto" },
      { sel: "#hero", prop: "align-items", want: "flex-end" },
      { sel: "#hero", prop: "column-gap", want: "32px" },
      { sel: "#hero", prop: "padding-bottom", want: "30px" },
      { sel: "#hero-title", prop: "font-size", want: "29px" },
      { sel: "#hero-title", prop: "font-weight", want: "550" },
      { sel: "#hero-title", prop: "letter-spacing", want: "-0.9px" },
      { sel: "#hero-title", prop: "line-height", want: "34.8px" },
      { sel: "#hero-title", prop: "margin-top", want: "0px" },
      { sel: "#hero-sub", prop: "font-size", want: "13px" },
      { sel: "#hero-sub", prop: "line-height", want: "22.1px" },
      { sel: "#hero-sub", prop: "margin-top", want: "10px" },
      { sel: "#hero-sub", prop: "max-width", want: "550px" },
      { sel: "#page-body", prop: "padding-top", want: "3.2px" },
    ]);
  });

  test("content is at most 900px wide and its padding shrinks at 1000px; the hero aligns to the top at 700px", async () => {
    const p = await page("app-frame");
    await expectProbes(p, { width: 1400 }, [{ sel: "#app-content", prop: "@width", want: 900 }]);
    const cases = [
      [1001, "46px 44px 64px", "flex-end"],
      [1000, "36px 30px 50px", "flex-end"],
      [701, "36px 30px 50px", "flex-end"],
      [700, "36px 30px 50px", "flex-start"],
    ];
    for (const [width, padding, align] of cases) {
      await expectProbes(p, { width }, [
        { sel: "#app-content", prop: "padding", want: padding },
        { sel: "#hero", prop: "align-items", want: align },
      ]);
    }
  });

  test("a collapsed rail leaves the layout; its toolbar stays in the chrome", async () => {
    const p = await page("app-frame");
    await p.evaluate(() => {
      document.getElementById("rail").classList.add("is-collapsed");
      document.getElementById("sidebar-toolbar").classList.add("is-collapsed");
    });
    try {
      await expectProbes(p, {}, [
        { sel: "#rail", prop: "@width", want: 0 },
        { sel: "#rail", prop: "visibility", want: "hidden" },
        { sel: "#app-main", prop: "@left", want: 0 },
        { sel: "#sidebar-slot", prop: "@width", want: 232 },
        { sel: "#rail-collapse", prop: "visibility", want: "visible" },
        { sel: "#rail-collapse", prop: "@width", want: 30 },
      ]);
      await expectStylesInSchemes(p, [
        { sel: "#sidebar-slot", prop: "background-color", want: "--background" },
        { sel: "#sidebar-slot", prop: "border-right-color", want: "transparent" },
      ]);
    } finally {
      await p.evaluate(() => {
        document.getElementById("rail").classList.remove("is-collapsed");
        document.getElementById("sidebar-toolbar").classList.remove("is-collapsed");
      });
    }
  });
});

// ===========================================================================
// Chat frame
// ===========================================================================

describe("chat frame", () => {
  // The open user menu covers the lower part of the list; it has its own tests below.
  const withoutUserMenu = (p) => p.evaluate(() => (document.getElementById("usermenu").hidden = true));

  test("colours of the sidebar, search, rows and groups", async () => {
    const p = await page("chat-frame");
    await withoutUserMenu(p);
    await expectStylesInSchemes(p, [
      { sel: "#shell", prop: "background-color", want: "--sidebar" },
      { sel: "#shell", prop: "color", want: "--foreground" },
      { sel: "#sidebar", prop: "background-color", want: "--sidebar" },
      { sel: "#sidebar", prop: "border-right-color", want: "--sidebar-border" },
      { sel: "#new-conversation", prop: "background-color", want: "--primary 12%" },
      { sel: "#new-conversation", state: "hover", prop: "background-color", want: "--surface-hover" },
      {
        sel: "#new-conversation svg",
        on: "#new-conversation",
        state: "hover",
        prop: "color",
        want: "--muted-foreground",
      },
      { sel: "#nav-active", prop: "background-color", want: "--accent" },
      { sel: "#nav-search", state: "hover", prop: "background-color", want: "--surface-hover" },
      { sel: "#search", prop: "border-top-color", want: "--input" },
      { sel: "#search", prop: "color", want: "--muted-foreground" },
      {
        sel: "#search",
        on: "#search-input",
        state: "focus",
        prop: "border-top-color",
        want: "--foreground 25% over --border",
      },
      {
        sel: "#search",
        on: "#search-input",
        state: "focus",
        prop: "box-shadow",
        want: "0 0 0 3px {--foreground 12%}",
        css: true,
      },
      { sel: "#search-input", prop: "color", want: "--foreground" },
      { sel: "#search-tudo", prop: "color", want: "--muted-foreground" },
      { sel: "#search-tudo", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#search-tudo", state: "focus", prop: "background-color", want: "--secondary" },
      { sel: "#search-tudo", state: "focus", prop: "color", want: "--foreground" },
      { sel: "#section-label", prop: "color", want: "--muted-foreground" },
      { sel: "#section-add", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#section-add", state: "hover", prop: "color", want: "--foreground" },
      { sel: "#row-active", prop: "background-color", want: "--accent" },
      { sel: "#row-active", state: "hover", prop: "background-color", want: "--accent" },
      { sel: "#row-long", prop: "background-color", want: "transparent" },
      { sel: "#row-long", state: "hover", prop: "background-color", want: "--surface-hover" },
      { sel: "#conversation-long", on: "#row-long", state: "hover", prop: "background-color", want: "transparent" },
      { sel: "#conversation-active", prop: "background-color", want: "transparent" },
      { sel: "#menu-long", prop: "color", want: "--muted-foreground" },
      { sel: "#menu-long", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#menu-long", state: "hover", prop: "color", want: "--foreground" },
      { sel: "#rename-input", prop: "border-top-color", want: "--ring" },
      { sel: "#rename-input", prop: "background-color", want: "--card" },
      { sel: "#group-count", prop: "border-top-color", want: "--border" },
      { sel: "#group-count", prop: "color", want: "--muted-foreground" },
      { sel: "#group-children", prop: "border-left-color", want: "--border" },
      { sel: "#group-empty", prop: "color", want: "--muted-foreground" },
      { sel: "#group-chip", prop: "border-top-color", want: "--border" },
      { sel: "#load-more", prop: "color", want: "--muted-foreground" },
      { sel: "#load-more", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#sidebar-bottom", prop: "border-top-color", want: "--sidebar-border" },
      { sel: "#user", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#avatar", prop: "background-color", want: "--secondary" },
      { sel: "#avatar", prop: "border-top-color", want: "--border" },
      { sel: "#header-title", prop: "color", want: "--muted-foreground" },
      { sel: "#header-title", state: "hover", prop: "background-color", want: "--secondary" },
    ]);
  });

  test("sizes and type of the sidebar", async () => {
    const p = await page("chat-frame");
    await withoutUserMenu(p);
    await expectProbes(p, {}, [
      { sel: "#shell", prop: "font-family", want: ROUNDED_FONT, font: true },
      { sel: "#sidebar", prop: "@width", want: 232 },
      { sel: "#brand", prop: "min-height", want: "64px" },
      { sel: "#brand", prop: "padding", want: "18px 18px 14px" },
      { sel: "#chat-nav", prop: "padding", want: "10px 8px" },
      { sel: "#chat-nav", prop: "row-gap", want: "2px" },
      { sel: "#nav-search", prop: "@height", want: 36 },
      { sel: "#new-conversation", prop: "margin-bottom", want: "8px" },
      { sel: "#search", prop: "margin", want: "8px 8px 0px" },
      { sel: "#search-input", prop: "font-size", want: "12.8px" },
      { sel: "#search-tudo", prop: "min-height", want: "36px" },
      { sel: "#search-tudo", prop: "@width", want: 215 },
      { sel: "#search-tudo kbd", prop: "font-family", want: ROUNDED_FONT, font: true },
      { sel: "#search-tudo kbd", prop: "font-size", want: "11.2px" },
      { sel: "#search-tudo kbd", prop: "opacity", want: "0.8" },
      { sel: "#search-tudo", state: "focus", prop: "outline-style", want: "none" },
      { sel: "#conversation-list", prop: "overflow-x", want: "hidden" },
      { sel: "#conversation-list", prop: "padding", want: "8px 8px 0px" },
      { sel: "#section-label", prop: "font-size", want: "11.52px" },
      { sel: "#section-label", prop: "font-weight", want: "600" },
      { sel: "#conversation-active", prop: "font-weight", want: "500" },
      { sel: "#conversation-long", prop: "font-size", want: "14px" },
      { sel: "#menu-long", prop: "@width", want: 28 },
      { sel: "#menu-long", prop: "@height", want: 28 },
      { sel: "#rename-input", prop: "font-size", want: "14px" },
      { sel: "#group-count", prop: "font-size", want: "10.88px" },
      { sel: "#group-count", prop: "line-height", want: "19.2px" },
      { sel: "#group-children", prop: "margin-left", want: "13.6px" },
      { sel: "#group-children", prop: "padding-left", want: "5.6px" },
      { sel: "#group-empty", prop: "margin", want: "1.6px 0px 6.4px 25.6px" },
      { sel: "#load-more-busy", prop: "opacity", want: "0.6" },
      { sel: "#load-more-busy", prop: "cursor", want: "default" },
      { sel: "#user-name", prop: "text-overflow", want: "ellipsis" },
      { sel: "#avatar", prop: "@width", want: 30.4 },
    ]);
  });

  test("the chat toolbar keeps its middle centred and cuts a long title", async () => {
    const p = await page("chat-frame");
    await expectProbes(p, {}, [
      { sel: "#header", prop: "display", want: "grid" },
      { sel: "#header", prop: "column-gap", want: "12px" },
      { sel: "#header-title", prop: "max-width", want: "416px" },
      { sel: "#header-title", prop: "text-overflow", want: "ellipsis" },
      { sel: "#header-title", prop: "cursor", want: "text" },
      { sel: "#header-title", prop: "font-size", want: "14.4px" },
      { sel: "#hamburger", prop: "display", want: "none" },
    ]);
    // The left side holds a long title and the right side a wide trigger; the middle stays on the centre line.
    const [header, centro] = await p.evaluate(() =>
      ["#header", "#centro-content"].map((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return r.left + r.width / 2;
      }),
    );
    assert.ok(Math.abs(header - centro) < 1, `header centre ${header}, middle ${centro}`);
  });

  test("a long title fades at the edge, and on hover slides exactly to its end", async () => {
    const p = await page("chat-frame");
    await withoutUserMenu(p);
    await expectProbes(p, {}, [
      { sel: "#title-wrap-long", prop: "container-type", want: "inline-size" },
      { sel: "#title-wrap-long", prop: "mask-image", want: /linear-gradient\(.*calc\(100% - 20px\)/ },
      { sel: "#title-long", prop: "animation-name", want: "none" },
      { sel: "#menu-long", prop: "opacity", want: "0" },
      { sel: "#title-wrap-long", on: "#row-long", state: "hover", prop: "mask-image", want: "none" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-name", want: "vn-title-slide" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-duration", want: "6s" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-delay", want: "0.6s" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-timing-function", want: "ease-in-out" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-iteration-count", want: "infinite" },
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-direction", want: "alternate" },
      { sel: "#menu-long", on: "#row-long", state: "hover", prop: "opacity", want: "1" },
      { sel: "#menu-long", on: "#conversation-long", state: "focus", prop: "opacity", want: "1" },
      { sel: "#title-wrap-long", on: "#conversation-long", state: "focus", prop: "mask-image", want: "none" },
    ]);
    await p.hover("#row-long");
    const { shift, overflow } = await p.evaluate(() => {
      const title = document.getElementById("title-long");
      const wrap = document.getElementById("title-wrap-long");
      const [slide] = title.getAnimations();
      slide.pause();
      slide.currentTime = 600 + 6000; // the end of the first pass, after the delay
      return {
        shift: new DOMMatrixReadOnly(getComputedStyle(title).transform).m41,
        overflow: title.offsetWidth - wrap.clientWidth,
      };
    });
    assert.ok(overflow > 20, `the fixture title must overflow (by ${overflow}px)`);
    assert.ok(Math.abs(shift + overflow) < 1, `shift ${shift}, overflow ${overflow}`);
    // A title that fits is not marked to slide, and does not move at all.
    const original = await p.evaluate(() => {
      const title = document.querySelector("#row-active .vn-conversation-title");
      const text = title.textContent;
      title.textContent = "Curto";
      return text;
    });
    await p.hover("#row-active .vn-conversation");
    const fits = await p.evaluate(() => {
      const title = document.querySelector("#row-active .vn-conversation-title");
      return {
        animations: title.getAnimations().length,
        shift: new DOMMatrixReadOnly(getComputedStyle(title).transform).m41,
      };
    });
    assert.deepEqual(fits, { animations: 0, shift: 0 });
    await rest(p);
    await p.evaluate(
      (text) => (document.querySelector("#row-active .vn-conversation-title").textContent = text),
      original,
    );
  });

  test("with reduced motion the title stays put", async () => {
    const p = await page("chat-frame");
    await withoutUserMenu(p);
    await expectProbes(p, { root: { "data-reduce-motion": "true" } }, [
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-name", want: "none" },
    ]);
    await expectProbes(p, { motion: "reduce", root: { "data-reduce-motion": null } }, [
      { sel: "#title-long", on: "#row-long", state: "hover", prop: "animation-name", want: "none" },
    ]);
    await setState(p, {});
  });

  test("a narrow window keeps the 232px sidebar in the flow, with no hamburger or backdrop", async () => {
    const p = await page("chat-frame");
    await expectProbes(p, { width: 700 }, [
      { sel: "#sidebar", prop: "@width", want: 232 },
      { sel: "#sidebar", prop: "position", want: "static" },
      { sel: "#main", prop: "@left", want: 232 },
      { sel: "#hamburger", prop: "display", want: "none" },
    ]);
  });

  test("at 767px and below the text fields grow to 16px and the model label is cut at 45vw", async () => {
    const p = await page("chat-frame");
    const cases = [
      [768, "12.8px", "14px", "none"],
      [767, "16px", "16px", `${(767 * 0.45).toFixed(2).replace(/0+$/, "")}px`],
    ];
    for (const [width, search, rename, label] of cases) {
      await expectProbes(p, { width }, [
        { sel: "#search-input", prop: "font-size", want: search },
        { sel: "#rename-input", prop: "font-size", want: rename },
        { sel: "#model-label", prop: "max-width", want: label },
      ]);
    }
    await expectProbes(p, { width: 767 }, [{ sel: "#model-label", prop: "text-overflow", want: "ellipsis" }]);
  });

  test("collapsing the sidebar removes the column; the slot merges with the chrome and keeps its toolbar", async () => {
    const p = await page("chat-frame");
    await p.evaluate(() => {
      document.getElementById("sidebar").classList.add("vn-sidebar-collapsed");
      document.getElementById("sidebar-toolbar").classList.add("is-collapsed");
    });
    try {
      await expectProbes(p, {}, [
        { sel: "#sidebar", prop: "@width", want: 0 },
        { sel: "#sidebar", prop: "visibility", want: "hidden" },
        { sel: "#main", prop: "@left", want: 0 },
        { sel: "#sidebar-slot", prop: "@width", want: 232 },
        { sel: "#rail-collapse", prop: "visibility", want: "visible" },
        { sel: "#switch-toolbar", prop: "@right", want: 219 },
      ]);
      await expectStylesInSchemes(p, [
        { sel: "#sidebar-slot", prop: "background-color", want: "--background" },
        { sel: "#sidebar-slot", prop: "border-right-color", want: "transparent" },
      ]);
    } finally {
      await p.evaluate(() => {
        document.getElementById("sidebar").classList.remove("vn-sidebar-collapsed");
        document.getElementById("sidebar-toolbar").classList.remove("is-collapsed");
      });
    }
  });

  test("on a touch-only device the row menu is always shown and targets grow to 44px", async () => {
    const touch = await fixtureContext(browser, build.css, { hasTouch: true, isMobile: true });
    try {
      const p = await openFixture(touch, "chat-frame");
      assert.ok(
        await p.evaluate(() => matchMedia("(hover: none)").matches && matchMedia("(pointer: coarse)").matches),
        "touch emulation missing",
      );
      await p.evaluate(() => (document.getElementById("usermenu").hidden = true));
      await expectProbes(p, {}, [
        { sel: "#menu-long", prop: "opacity", want: "1" },
        { sel: "#nav-search", prop: "@height", want: 44 },
      ]);
      const base = await openFixture(touch, "base");
      await expectProbes(base, {}, [
        { sel: "#probe-sidebar-collapse", prop: "@width", want: 44 },
        { sel: "#probe-sidebar-collapse", prop: "@height", want: 44 },
      ]);
    } finally {
      await touch.close();
    }
  });

  after(async () => {
    const p = await page("chat-frame");
    await p.evaluate(() => (document.getElementById("usermenu").hidden = false));
    await setState(p, {});
  });
});

// ===========================================================================
// Menus
// ===========================================================================

describe("menus", () => {
  test("the user menu opens above the account block and scrolls inside a short window", async () => {
    const p = await page("chat-frame");
    await p.evaluate(() => (document.getElementById("usermenu").hidden = false));
    await expectProbes(p, {}, [
      { sel: "#usermenu", prop: "position", want: "absolute" },
      { sel: "#usermenu", prop: "z-index", want: "45" },
      { sel: "#usermenu", prop: "@width", want: 264 },
      { sel: "#usermenu", prop: "border-top-left-radius", want: "12px" },
      { sel: "#usermenu", prop: "box-shadow", want: "0 12px 38px #0003,0 2px 6px #0001", css: true },
      { sel: "#usermenu", prop: "animation-name", want: "vn-menu-in-up" },
      { sel: "#usermenu", prop: "animation-duration", want: "0.14s" },
      { sel: "#usermenu", prop: "overscroll-behavior-y", want: "contain" },
      { sel: "#usermenu-item", prop: "font-size", want: "14px" },
      { sel: "#usermenu-item", state: "focus", prop: "outline-width", want: "2px" },
      { sel: "#usermenu-item", state: "focus", prop: "outline-offset", want: "-2px" },
    ]);
    const place = await p.evaluate(() => {
      const menu = document.getElementById("usermenu").getBoundingClientRect();
      const block = document.getElementById("sidebar-bottom").getBoundingClientRect();
      return { gap: block.top - menu.bottom, left: menu.left - block.left };
    });
    // .4rem above the block, give or take the block's 1px top line.
    assert.ok(Math.abs(place.gap - 6.4) <= 1.01 && Math.abs(place.left - 8) < 0.5, JSON.stringify(place));

    await setState(p, { height: 400 });
    const box = await p.evaluate(() => {
      const menu = document.getElementById("usermenu");
      return {
        height: menu.getBoundingClientRect().height,
        scrolls: menu.scrollHeight > menu.clientHeight,
        overflow: getComputedStyle(menu).overflowY,
      };
    });
    assert.deepEqual(box, { height: 310, scrolls: true, overflow: "auto" });
    await setState(p, {});
  });

  test("colours of the user menu and the context menu", async () => {
    const p = await page("chat-frame");
    await expectStylesInSchemes(p, [
      { sel: "#usermenu", prop: "background-color", want: "--popover" },
      { sel: "#usermenu", prop: "border-top-color", want: "--border" },
      { sel: "#usermenu-header", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#usermenu-item", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#usermenu-item", state: "focus", prop: "background-color", want: "--secondary" },
      { sel: "#usermenu-item", state: "focus", prop: "outline-color", want: "--ring" },
      { sel: "#usermenu-item .vn-usermenu-icon", prop: "color", want: "--muted-foreground" },
      { sel: "#usermenu .vn-usermenu-sub", prop: "color", want: "--muted-foreground" },
      { sel: "#ctx-menu", prop: "background-color", want: "--popover" },
      { sel: "#ctx-menu", prop: "color", want: "--popover-foreground" },
      { sel: "#ctx-item svg", prop: "color", want: "--muted-foreground" },
      { sel: "#ctx-item", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#ctx-item", state: "focus", prop: "background-color", want: "--secondary" },
      { sel: "#ctx-item", state: "focus", prop: "outline-color", want: "--ring" },
      { sel: "#ctx-danger", prop: "color", want: "--destructive 80% over --foreground" },
      { sel: "#ctx-danger svg", prop: "color", want: "--destructive 80% over --foreground" },
      { sel: "#ctx-danger", state: "hover", prop: "background-color", want: "--destructive 12%" },
      { sel: "#ctx-sub", prop: "border-left-color", want: "--border" },
      { sel: "#ctx-active", prop: "color", want: "--primary" },
    ]);
  });

  test("the context menu: fixed, 10.5rem, above the modal layer's peers", async () => {
    await expectProbes(await page("chat-frame"), {}, [
      { sel: "#ctx-menu", prop: "position", want: "fixed" },
      { sel: "#ctx-menu", prop: "z-index", want: "60" },
      { sel: "#ctx-menu", prop: "@width", want: 168 },
      { sel: "#ctx-menu", prop: "animation-name", want: "vn-menu-in" },
      { sel: "#ctx-menu", prop: "animation-duration", want: "0.12s" },
      { sel: "#ctx-menu", prop: "max-height", want: "670px" },
      { sel: "#ctx-item", prop: "font-size", want: "13px" },
      { sel: "#ctx-item", state: "focus", prop: "outline-offset", want: "-2px" },
      { sel: "#ctx-subitem", prop: "font-size", want: "12.48px" },
      { sel: "#ctx-sub", prop: "margin-left", want: "12.8px" },
      { sel: ".vn-ctx-chev-open", prop: "transform", want: "rotate(90deg)", css: true },
    ]);
  });

  test("the small pop-up menu hangs below its anchor, .25rem in from its right edge", async () => {
    const p = await page("app-frame");
    await expectProbes(p, {}, [
      { sel: "#small-menu", prop: "position", want: "absolute" },
      { sel: "#small-menu", prop: "z-index", want: "20" },
      { sel: "#small-menu", prop: "min-width", want: "144px" },
      { sel: "#small-menu-item", prop: "font-size", want: "12.8px" },
      { sel: "#small-menu-sub", prop: "padding-left", want: "25.6px" },
    ]);
    const place = await p.evaluate(() => {
      const menu = document.getElementById("small-menu").getBoundingClientRect();
      const anchor = document.getElementById("small-menu-anchor").getBoundingClientRect();
      return { top: menu.top - anchor.bottom, right: anchor.right - menu.right };
    });
    assert.ok(Math.abs(place.top) < 0.5 && Math.abs(place.right - 4) < 0.5, JSON.stringify(place));
    await expectStylesInSchemes(p, [
      { sel: "#small-menu", prop: "background-color", want: "--popover" },
      { sel: "#small-menu-item", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#small-menu-danger", prop: "color", want: "--destructive 80% over --foreground" },
    ]);
  });
});

// ===========================================================================
// Modal, toasts, select
// ===========================================================================

describe("overlays", () => {
  test("the modal: dimmed backdrop, card at most 30rem by min(80dvh, 34rem) with a scrolling body", async () => {
    const p = await page("overlays");
    await expectProbes(p, {}, [
      { sel: "#backdrop", prop: "position", want: "fixed" },
      { sel: "#backdrop", prop: "z-index", want: "60" },
      { sel: "#backdrop", prop: "@width", want: 1100 },
      { sel: "#backdrop", prop: "@height", want: 760 },
      { sel: "#backdrop", prop: "padding", want: "16px" },
      { sel: "#modal", prop: "@width", want: 480 },
      { sel: "#modal", prop: "@height", want: 544 },
      { sel: "#modal", prop: "border-top-left-radius", want: "16px" },
      { sel: "#modal", prop: "box-shadow", want: "0 16px 48px #0006", css: true },
      { sel: "#modal-title", prop: "font-size", want: "15.2px" },
      { sel: "#modal-title", prop: "font-weight", want: "600" },
      { sel: "#modal-body", prop: "overflow-y", want: "auto" },
      { sel: "#modal-textarea", prop: "font-size", want: "14.08px" },
      { sel: "#modal-textarea", prop: "resize", want: "vertical" },
      { sel: "#modal-textarea", state: "focus", prop: "outline-width", want: "2px" },
      { sel: "#modal-textarea", state: "focus", prop: "outline-offset", want: "1px" },
      { sel: "#modal-actions", prop: "justify-content", want: "flex-end" },
      { sel: "#modal-actions", prop: "margin-top", want: "11.2px" },
    ]);
    const body = await p.evaluate(() => {
      const el = document.getElementById("modal-body");
      const modal = document.getElementById("modal").getBoundingClientRect();
      return {
        scrolls: el.scrollHeight > el.clientHeight,
        inside: el.getBoundingClientRect().bottom <= modal.bottom + 0.5,
      };
    });
    assert.deepEqual(body, { scrolls: true, inside: true });
    await expectProbes(p, { height: 500 }, [{ sel: "#modal", prop: "@height", want: 400 }]);
    await expectStylesInSchemes(p, [
      { sel: "#backdrop", prop: "background-color", want: "#00000073" },
      { sel: "#modal", prop: "background-color", want: "--popover" },
      { sel: "#modal", prop: "color", want: "--popover-foreground" },
      { sel: "#modal", prop: "border-top-color", want: "--border" },
      { sel: "#modal", prop: "--vn-table-cap", want: "--popover", colour: true },
      { sel: "#modal-head", prop: "border-bottom-color", want: "--border" },
      { sel: "#modal-close", prop: "color", want: "--muted-foreground" },
      { sel: "#modal-close", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#modal-close", state: "hover", prop: "color", want: "--foreground" },
      { sel: "#modal-hint", prop: "color", want: "--muted-foreground" },
      { sel: "#modal-empty", prop: "color", want: "--muted-foreground" },
      { sel: "#modal-textarea", prop: "background-color", want: "--background" },
      { sel: "#modal-textarea", prop: "border-top-color", want: "--border" },
      { sel: "#modal-textarea", state: "focus", prop: "outline-color", want: "--primary 55%" },
    ]);
  });

  test("toasts sit at the bottom right on top of everything and let clicks through between them", async () => {
    const p = await page("chat-frame");
    await expectProbes(p, {}, [
      { sel: "#toasts", prop: "position", want: "fixed" },
      { sel: "#toasts", prop: "z-index", want: "120" },
      { sel: "#toasts", prop: "pointer-events", want: "none" },
      { sel: "#toasts", prop: "@right", want: 1084 },
      { sel: "#toasts", prop: "@bottom", want: 744 },
      { sel: "#toasts", prop: "row-gap", want: "8px" },
      { sel: "#toasts", prop: "max-width", want: "384px" },
      { sel: "#toast-info", prop: "pointer-events", want: "auto" },
      { sel: "#toast-info", prop: "font-size", want: "13.6px" },
      { sel: "#toast-info", prop: "border-top-left-radius", want: "12px" },
      { sel: "#toast-info", prop: "box-shadow", want: "0 8px 28px #00000059", css: true },
      { sel: "#toast-info", prop: "animation-name", want: "vn-toast-in" },
      { sel: "#toast-info", prop: "animation-duration", want: "0.18s" },
      { sel: "#toast-info", prop: "animation-timing-function", want: "ease-out" },
      { sel: "#toast-x", prop: "opacity", want: "0.5" },
      { sel: "#toast-x", state: "hover", prop: "opacity", want: "1" },
    ]);
    const hits = await p.evaluate(() => {
      const first = document.getElementById("toast-info").getBoundingClientRect();
      const second = document.getElementById("toast-error").getBoundingClientRect();
      const x = first.left + first.width / 2;
      const between = document.elementFromPoint(x, (first.bottom + second.top) / 2);
      const onToast = document.elementFromPoint(x, first.top + first.height / 2);
      return { between: between?.closest(".vn-toasts") === null, onToast: onToast?.closest(".vn-toast")?.id };
    });
    assert.deepEqual(hits, { between: true, onToast: "toast-info" });
    await expectStylesInSchemes(p, [
      { sel: "#toast-info", prop: "background-color", want: "--popover" },
      { sel: "#toast-info", prop: "color", want: "--popover-foreground" },
      { sel: "#toast-info", prop: "border-top-color", want: "--border" },
      { sel: "#toast-error", prop: "border-top-color", want: "--destructive 45%" },
    ]);
  });

  test("the drop-down select: menu, options, footer and trigger", async () => {
    const p = await page("app-frame");
    await expectProbes(p, {}, [
      { sel: "#select-menu", prop: "position", want: "fixed" },
      { sel: "#select-menu", prop: "z-index", want: "90" },
      { sel: "#select-menu", prop: "box-sizing", want: "border-box" },
      { sel: "#select-menu", prop: "@width", want: 320 },
      { sel: "#select-menu", prop: "padding", want: "6px" },
      { sel: "#select-menu", prop: "border-top-left-radius", want: "13px" },
      { sel: "#select-menu", prop: "box-shadow", want: "0 14px 46px #0003,0 2px 6px #0001", css: true },
      { sel: "#select-menu", prop: "overflow-y", want: "auto" },
      { sel: "#select-label", prop: "font-size", want: "10px" },
      { sel: "#select-label", prop: "padding", want: "8px 9px" },
      { sel: "#option-chosen", prop: "padding", want: "11px 10px" },
      { sel: "#option-chosen", prop: "border-top-left-radius", want: "8px" },
      { sel: "#option-chosen", prop: "justify-content", want: "space-between" },
      { sel: "#option-chosen", prop: "column-gap", want: "14px" },
      { sel: "#option-chosen strong", prop: "font-size", want: "13px" },
      { sel: "#option-chosen strong", prop: "font-weight", want: "500" },
      { sel: "#option-chosen small", prop: "display", want: "block" },
      { sel: "#option-chosen small", prop: "font-size", want: "11px" },
      { sel: "#option-chosen small", prop: "line-height", want: "17.6px" },
      { sel: "#option-chosen small", prop: "margin-top", want: "4px" },
      { sel: "#option-plain", state: "focus", prop: "outline-style", want: "none" },
      { sel: "#select-check", prop: "@width", want: 16 },
      { sel: "#select-footer", prop: "margin-top", want: "6px" },
      { sel: "#select-footer", prop: "padding", want: "14px 8px 4px" },
      { sel: "#select-done", prop: "min-height", want: "36px" },
      { sel: "#select-done", prop: "margin-top", want: "12px" },
      { sel: "#select-done", prop: "border-top-left-radius", want: "999px" },
      { sel: "#select-trigger .vn-model-chevron", prop: "transform", want: "rotate(180deg)", css: true },
      { sel: "#select-trigger", prop: "font-size", want: "13px" },
      { sel: "#select-trigger .vn-model-label", prop: "font-weight", want: "500" },
    ]);
    const done = await p.evaluate(() => {
      const footer = document.getElementById("select-footer").getBoundingClientRect();
      return footer.right - document.getElementById("select-done").getBoundingClientRect().right;
    });
    assert.ok(Math.abs(done - 8) < 0.5, `"Concluído" ${done}px from the footer's right edge`);
    await expectStylesInSchemes(p, [
      { sel: "#select-menu", prop: "background-color", want: "--popover" },
      { sel: "#select-menu", prop: "color", want: "--popover-foreground" },
      { sel: "#select-menu", prop: "border-top-color", want: "--border" },
      { sel: "#select-label", prop: "color", want: "--muted-foreground" },
      { sel: "#option-chosen", prop: "background-color", want: "--card-muted" },
      { sel: "#option-plain", prop: "background-color", want: "transparent" },
      { sel: "#option-plain", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#option-plain", state: "focus", prop: "background-color", want: "--secondary" },
      { sel: "#option-chosen", state: "focus", prop: "background-color", want: "--secondary" },
      { sel: "#option-chosen small", prop: "color", want: "--muted-foreground" },
      { sel: "#select-footer", prop: "border-top-color", want: "--border" },
      { sel: "#select-done", prop: "background-color", want: "--muted" },
      { sel: "#select-done", prop: "color", want: "--foreground" },
      { sel: "#select-trigger", prop: "background-color", want: "--secondary" },
      { sel: "#select-trigger", prop: "color", want: "--foreground" },
      { sel: "#select-trigger .vn-model-chevron", prop: "color", want: "--muted-foreground" },
    ]);
    await expectStylesInSchemes(await page("chat-frame"), [
      { sel: "#model-trigger", prop: "color", want: "--muted-foreground" },
      { sel: "#model-trigger", prop: "background-color", want: "transparent" },
      { sel: "#model-trigger", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#model-trigger", state: "hover", prop: "color", want: "--foreground" },
    ]);
  });

  test("the update banner floats at the bottom right under the toasts, its buttons on one line", async () => {
    const p = await page("app-frame");
    await expectProbes(p, {}, [
      { sel: "#banner", prop: "position", want: "fixed" },
      { sel: "#banner", prop: "z-index", want: "60" },
      { sel: "#banner", prop: "@right", want: 1084 },
      { sel: "#banner", prop: "@bottom", want: 744 },
      { sel: "#banner", prop: "display", want: "flex" },
      { sel: "#banner", prop: "align-items", want: "center" },
      { sel: "#banner", prop: "column-gap", want: "10.4px" },
      { sel: "#banner", prop: "padding", want: "11.2px 12.8px" },
      { sel: "#banner", prop: "font-size", want: "12.8px" },
      { sel: "#banner", prop: "max-width", want: "416px" },
      { sel: "#banner", prop: "border-top-left-radius", want: "10px" },
      { sel: "#banner", prop: "box-shadow", want: "0 12px 32px #00000029", css: true },
      { sel: "#banner", prop: "backdrop-filter", want: "blur(18px)" },
      { sel: "#banner-text", prop: "flex-direction", want: "column" },
      { sel: "#banner-text", prop: "row-gap", want: "1.6px" },
      { sel: "#banner-text", prop: "min-width", want: "0px" },
      { sel: "#banner-action", prop: "padding", want: "6.4px 10.4px" },
      { sel: "#banner-action", prop: "border-top-style", want: "none" },
      { sel: "#banner-action", prop: "border-top-left-radius", want: "8.8px" },
      { sel: "#banner-action", prop: "font-size", want: "12.16px" },
      { sel: "#banner-action", prop: "font-weight", want: "600" },
      { sel: "#banner-later", prop: "white-space", want: "nowrap" },
      { sel: "#banner-later", prop: "border-top-width", want: "1px" },
      // inline-flex, blockified as an item of the banner's row.
      { sel: "#banner-close", prop: "display", want: "flex" },
      { sel: "#banner-close", prop: "padding", want: "4.8px" },
    ]);
    // A narrow window keeps the card 1rem from both sides.
    await setState(p, { width: 360 });
    const narrow = await p.evaluate(() => {
      const r = document.getElementById("banner").getBoundingClientRect();
      return { left: r.left, right: innerWidth - r.right };
    });
    assert.ok(narrow.left >= 16 && narrow.right === 16, `the narrow card sits at ${JSON.stringify(narrow)}`);
    await expectStylesInSchemes(p, [
      { sel: "#banner", prop: "background-color", want: "--popover" },
      { sel: "#banner", prop: "color", want: "--popover-foreground" },
      { sel: "#banner", prop: "border-top-color", want: "--border" },
      { sel: "#banner-line", prop: "color", want: "--muted-foreground" },
      { sel: "#banner-action", prop: "background-color", want: "--primary" },
      { sel: "#banner-action", prop: "color", want: "--primary-foreground" },
      { sel: "#banner-later", prop: "background-color", want: "transparent" },
      { sel: "#banner-later", prop: "color", want: "--foreground" },
      { sel: "#banner-later", prop: "border-top-color", want: "--border" },
      { sel: "#banner-close", prop: "border-top-color", want: "--border" },
    ]);
  });

  test("the offline screen fills the window content with its card", async () => {
    const p = await page("base");
    await expectProbes(p, {}, [
      { sel: "#offline", prop: "@height", want: 704 },
      { sel: "#offline", prop: "padding", want: "32px" },
      { sel: "#offline-card", prop: "border-top-left-radius", want: "10px" },
      { sel: "#offline-card", prop: "max-width", want: "416px" },
      { sel: "#offline-card", prop: "row-gap", want: "12px" },
      { sel: "#offline-title", prop: "font-size", want: "16px" },
      { sel: "#offline-retry", prop: "font-size", want: "14.4px" },
      { sel: "#offline-retry", prop: "padding", want: "8px 20px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#offline-card", prop: "background-color", want: "--card" },
      { sel: "#offline-card", prop: "border-top-color", want: "--border" },
      { sel: "#offline-retry", prop: "background-color", want: "--primary" },
      { sel: "#offline-retry", prop: "color", want: "--primary-foreground" },
    ]);
  });
});

// ===========================================================================
// Screenshots for review
// ===========================================================================

test("screenshots in both schemes", async (t) => {
  const dir = shotDir();
  // The dark chat shot shows the list itself: user menu closed, one row hovered.
  const listInView = async (p) => {
    await p.evaluate(() => (document.getElementById("usermenu").hidden = true));
    await p.hover("#row-long");
  };
  const menuOpen = (p) => p.evaluate(() => (document.getElementById("usermenu").hidden = false));
  const shots = [
    ["chat-frame", "light", 1100, 760, menuOpen],
    ["chat-frame", "dark", 1100, 760, listInView],
    ["chat-frame", "light", 720, 480, listInView],
    ["chat-frame", "dark", 720, 480, menuOpen],
    ["app-frame", "light", 1100, 760],
    ["app-frame", "dark", 1100, 760],
    ["overlays", "light", 1100, 760],
    ["overlays", "dark", 1100, 760],
    ["base", "light", 720, 480],
    ["base", "dark", 720, 480],
  ];
  const taken = new Map();
  for (const [name, theme, width, height, prepare] of shots) {
    const p = await page(name);
    await setState(p, { theme, scheme: theme, width, height });
    await rest(p);
    await prepare?.(p);
    await settle(p);
    const label = `${name}-${theme}-${width}x${height}`;
    const png = await p.screenshot({ path: join(dir, `${label}.png`) });
    // Each shot shows what its name says: the window's size, and the scheme's own page background.
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [width, height], `${label}: size`);
    const body = await read(p, "body", "background-color");
    const want = await resolveColour(p, colourExpression("--background", tokensFor(theme, theme)));
    assert.ok(sameColour(body, want), `${label}: body background ${body}, want ${want}`);
    taken.set(label, png);
  }
  // The schemes must look different: the same page drawn the same way in both means the theme did not apply.
  for (const [label, png] of taken) {
    if (!label.includes("-light-")) continue;
    const dark = taken.get(label.replace("-light-", "-dark-"));
    if (dark) assert.ok(!png.equals(dark), `${label}: the dark shot is the same picture`);
  }
  t.diagnostic(`screenshots in ${dir}`);
});
