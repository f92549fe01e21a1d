// Style check of the thread, its messages and the rendered Markdown: MarkdownView's real output and the message
// chrome on a test page, the interface's built stylesheet, computed styles in Chromium compared with the design's
// values in both schemes, at the narrow breakpoint, under touch and reduced motion; and the scroll shadows of wide
// tables read from the painted pixels.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { expectProbes, expectStylesInSchemes, read, setState, settle } from "../styles/harness.mjs";
import { flagSet, startStylePage } from "../lib/stylePage.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const ROUNDED_FONT =
  'ui-rounded,"SF Pro Rounded","SF Pro Display",-apple-system,BlinkMacSystemFont,"Segoe UI",sans-serif';
const MONO_FONT = 'ui-monospace,SFMono-Regular,Menlo,Monaco,Consolas,"Liberation Mono","Courier New",monospace';

let style;

before(async () => {
  style = await startStylePage(join(here, "pages/threadPage.tsx"), { title: "Conversa" });
});

after(async () => {
  await style?.close();
});

const threadReady = flagSet("threadReady");

/** The page of that view, opened once and brought to the front. */
const page = (view = "thread") => style.view(`?view=${view}`, threadReady);

// ===========================================================================
// Thread and bubbles
// ===========================================================================

describe("thread", () => {
  test("a 48rem column of messages; a user bubble stops at 80% and keeps its line breaks, an answer spans it", async () => {
    await expectProbes(await page(), {}, [
      { sel: "#thread", prop: "overflow-y", want: "auto" },
      { sel: "#thread", prop: "position", want: "relative" },
      { sel: "#thread-inner", prop: "@width", want: 768 },
      { sel: "#thread-inner", prop: "padding", want: "24px 16px" },
      { sel: "#thread-inner", prop: "row-gap", want: "24px" },
      { sel: "#bubble-user", prop: "@width", want: 0.8 * 736, near: 1 },
      { sel: "#bubble-user", prop: "white-space", want: "pre-wrap" },
      { sel: "#bubble-user", prop: "border-top-left-radius", want: "20px" },
      { sel: "#bubble-user", prop: "border-bottom-right-radius", want: "6.4px" },
      { sel: "#bubble-user", prop: "padding", want: "11.2px 16px" },
      { sel: "#answer", prop: "@width", want: 736 },
      { sel: "#answer", prop: "line-height", want: 16 * 1.7, near: 0.05 },
      { sel: "#answer", prop: "border-top-width", want: "0px" },
      { sel: "#msg-user", prop: "align-items", want: "flex-end" },
      { sel: "#msg-assistant", prop: "animation-name", want: "vn-msg-in" },
      { sel: "#msg-assistant", prop: "animation-duration", want: "0.28s" },
    ]);
    await expectStylesInSchemes(await page(), [
      { sel: "#bubble-user", prop: "background-color", want: "--secondary" },
      { sel: "#bubble-user", prop: "border-top-color", want: "--border" },
      { sel: "#answer", prop: "background-color", want: "transparent" },
      { sel: "#thread-error", prop: "color", want: "--destructive" },
      { sel: "#thread-error", prop: "border-top-color", want: "--destructive" },
    ]);
  });

  test("both bubbles take the chat reading font and size, and inherit the screen's without a setting", async () => {
    const p = await page();
    const bubbles = (font, size) =>
      ["#bubble-user", "#answer"].flatMap((sel) => [
        { sel, prop: "font-family", want: font, font: true },
        { sel, prop: "font-size", want: size },
      ]);
    await expectProbes(
      p,
      { root: { "data-chat-font": "system", "data-chat-size": "normal" } },
      bubbles(ROUNDED_FONT, "16px"),
    );
    await expectProbes(
      p,
      { root: { "data-chat-font": "serif", "data-chat-size": "large" } },
      bubbles('Georgia,"Times New Roman",serif', "18px"),
    );
    await expectProbes(
      p,
      { root: { "data-chat-font": "mono", "data-chat-size": "small" } },
      bubbles('ui-monospace,"SFMono-Regular",Consolas,monospace', "14px"),
    );
    // Only the bubbles read the setting: the action row keeps the screen's font.
    await expectProbes(p, { root: { "data-chat-font": "serif", "data-chat-size": "large" } }, [
      { sel: "#model-pill", prop: "font-family", want: ROUNDED_FONT, font: true },
    ]);
    await setState(p, { root: { "data-chat-font": null, "data-chat-size": null } });
  });

  test("the scroll button sticks to the bottom right, with a halo on keyboard focus", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#scroll-down", prop: "position", want: "sticky" },
      { sel: "#scroll-down", prop: "bottom", want: "12px" },
      { sel: "#scroll-down", prop: "z-index", want: "5" },
      { sel: "#scroll-down", prop: "@width", want: 36 },
      { sel: "#scroll-down", prop: "border-top-right-radius", want: "50%" },
      { sel: "#scroll-down", prop: "margin-right", want: "16px" },
      { sel: "#scroll-down", state: "focus", prop: "outline-style", want: "none" },
    ]);
    // Right-aligned in the thread's box (the thread shows its own scrollbar).
    const gap = await p.evaluate(() => {
      const thread = document.getElementById("thread");
      return (
        thread.getBoundingClientRect().left +
        thread.clientWidth -
        document.getElementById("scroll-down").getBoundingClientRect().right
      );
    });
    assert.ok(Math.abs(gap - 16) < 0.5, `gap to the right edge: ${gap}`);
    await expectStylesInSchemes(p, [
      { sel: "#scroll-down", prop: "background-color", want: "--background" },
      { sel: "#scroll-down", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#scroll-down", state: "hover", prop: "color", want: "--foreground" },
      { sel: "#scroll-down", state: "focus", prop: "border-top-color", want: "--foreground 25% over --border" },
      {
        sel: "#scroll-down",
        state: "focus",
        prop: "box-shadow",
        want: "{--foreground 12%} 0 0 0 3px, #0000002e 0 4px 16px",
        css: true,
      },
    ]);
  });
});

// ===========================================================================
// Messages: errors, actions, branches, editing
// ===========================================================================

describe("messages", () => {
  test("a failed reply, the stopped badge and the missing answer", async () => {
    const p = await page();
    await expectStylesInSchemes(p, [
      { sel: "#msg-error", prop: "color", want: "--destructive" },
      { sel: "#msg-error", prop: "border-top-color", want: "--destructive 45%" },
      { sel: "#msg-error", prop: "background-color", want: "--destructive 8%" },
      { sel: "#retry", state: "hover", prop: "background-color", want: "--destructive 12%" },
      { sel: "#retry", state: "focus", prop: "box-shadow", want: "{--destructive 25%} 0 0 0 3px", css: true },
      { sel: "#stopped", prop: "color", want: "--muted-foreground" },
      { sel: "#msg-failed .vn-sem-resposta", prop: "border-left-color", want: "--warning" },
      { sel: "#msg-failed .vn-sem-resposta", prop: "color", want: "--muted-foreground" },
    ]);
    await expectProbes(p, {}, [
      { sel: "#msg-error", prop: "display", want: "flex" },
      { sel: "#msg-error", prop: "flex-wrap", want: "wrap" },
      { sel: "#msg-error", prop: "font-size", want: "12.8px" },
      { sel: "#msg-error .vn-msg-error-text", prop: "min-width", want: "128px" },
      { sel: "#retry", prop: "white-space", want: "nowrap" },
      { sel: "#retry", state: "focus", prop: "outline-style", want: "none" },
      { sel: "#msg-failed .vn-sem-resposta", prop: "border-left-width", want: "2px" },
      { sel: "#cursor", prop: "animation-name", want: "vn-blink" },
      { sel: "#cursor", prop: "animation-timing-function", want: "steps(2)" },
      { sel: "#cursor", prop: "@width", want: 8 },
    ]);
  });

  test("actions and times show while their message is hovered or holds focus; the chosen rating always", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#assistant-action", prop: "opacity", want: "0" },
      { sel: "#assistant-time", prop: "opacity", want: "0" },
      { sel: "#rated", prop: "opacity", want: "1" },
      { sel: "#assistant-action", state: "hover", on: "#answer", prop: "opacity", want: "1" },
      { sel: "#assistant-time", state: "hover", on: "#answer", prop: "opacity", want: "1" },
      // Another message's hover reveals nothing here.
      { sel: "#assistant-action", state: "hover", on: "#bubble-user", prop: "opacity", want: "0" },
      { sel: "#assistant-time", state: "focus", on: "#assistant-action", prop: "opacity", want: "1" },
      { sel: "#user-time", state: "focus", on: "#assistant-action", prop: "opacity", want: "0" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#assistant-action", prop: "color", want: "--muted-foreground" },
      { sel: "#assistant-action", state: "hover", prop: "background-color", want: "--secondary" },
      { sel: "#rated", prop: "color", want: "--foreground" },
      { sel: "#model-pill", prop: "background-color", want: "--secondary" },
      { sel: "#model-pill", prop: "color", want: "--muted-foreground 85% over --foreground" },
      { sel: "#assistant-gen", prop: "color", want: "--muted-foreground" },
      { sel: "#branch-next", state: "hover", prop: "color", want: "--foreground" },
    ]);
    await expectProbes(p, {}, [
      { sel: "#model-pill", prop: "font-size", want: "11px" },
      // The generation time is small print like the time, not body text.
      { sel: "#assistant-gen", prop: "font-size", want: "11.2px" },
      { sel: "#assistant-gen", prop: "white-space", want: "nowrap" },
      { sel: "#model-pill", prop: "user-select", want: "none" },
      { sel: "#branch-prev", prop: "opacity", want: "0.3" },
      { sel: "#branch-prev", prop: "cursor", want: "default" },
      { sel: "#branch-prev", prop: "padding-top", want: "2px" },
      { sel: "#branch-count", prop: "min-width", want: "32px" },
    ]);
  });

  test("on a device that cannot hover every action and time is visible; narrow windows grow the branch buttons", async () => {
    const touch = await style.browser.newContext({
      viewport: { width: 1100, height: 760 },
      hasTouch: true,
      isMobile: true,
    });
    try {
      const p = await touch.newPage();
      await p.goto(`${style.url}/?view=thread`);
      await threadReady(p);
      assert.ok(await p.evaluate(() => matchMedia("(hover: none)").matches), "touch emulation missing");
      await expectProbes(p, { width: 1100 }, [
        { sel: "#assistant-action", prop: "opacity", want: "1" },
        { sel: "#user-action", prop: "opacity", want: "1" },
        { sel: "#assistant-time", prop: "opacity", want: "1" },
      ]);
    } finally {
      await touch.close();
    }
    await expectProbes(await page(), { width: 767 }, [{ sel: "#branch-prev", prop: "padding-top", want: "5.6px" }]);
  });

  test("editing a sent message, and a message scrolled to from a link", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#edit-box", prop: "@width", want: 0.8 * 736, near: 1 },
      { sel: "#edit-box", prop: "max-width", want: "640px" },
      { sel: "#edit-input", prop: "resize", want: "vertical" },
      { sel: "#edit-input", prop: "outline-style", want: "none" },
      { sel: "#edit-input", prop: "border-top-left-radius", want: "12px" },
      { sel: "#edit-save", prop: "font-size", want: "12.8px" },
      { sel: "#msg-edit", prop: "animation-name", want: "vn-flash-pulse" },
      { sel: "#msg-edit", prop: "animation-iteration-count", want: "2" },
      { sel: "#msg-edit", prop: "border-top-left-radius", want: "16px" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#edit-input", prop: "border-top-color", want: "--ring" },
      { sel: "#edit-input", prop: "background-color", want: "--card" },
      { sel: "#edit-save", prop: "background-color", want: "--primary" },
      { sel: "#edit-save", prop: "color", want: "--primary-foreground" },
      { sel: "#edit-cancel", prop: "background-color", want: "transparent" },
      { sel: "#edit-cancel", prop: "border-top-color", want: "--border" },
    ]);
  });
});

// ===========================================================================
// Waiting indicator and start-up notice
// ===========================================================================

describe("waiting indicator", () => {
  test("three layers that breathe in opposition and a satellite that turns", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#wait-dot", prop: "@width", want: 13.6 },
      { sel: "#wait-halo", prop: "width", want: 13.6 * 2.2, near: 0.05 },
      { sel: "#wait-halo", prop: "animation-name", want: "vn-wait-breathe" },
      { sel: "#wait-halo", prop: "animation-direction", want: "normal" },
      { sel: "#wait-core", prop: "animation-direction", want: "reverse" },
      { sel: "#wait-core", prop: "width", want: 13.6 * 0.48, near: 0.05 },
      { sel: "#wait-sat", prop: "animation-name", want: "vn-wait-spin" },
      { sel: "#wait-sat", prop: "animation-duration", want: "1.5s" },
      { sel: "#wait-sat", prop: "width", want: 3.84, near: 0.05, pseudo: "::after" },
      { sel: "#wait-label", prop: "animation-name", want: "vn-wait-sweep" },
      { sel: "#wait-label", prop: "background-clip", want: "text" },
      { sel: "#wait-label", prop: "background-size", want: "220% 100%" },
      { sel: "#wait-dots i:nth-child(3)", prop: "animation-delay", want: "0.4s" },
      { sel: "#wait-dots i", prop: "content", want: '"."', pseudo: "::before" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#wait-core", prop: "background-color", want: "--primary" },
      { sel: "#wait-label", prop: "color", want: "transparent" },
    ]);
  });

  test("under the system's reduced motion the label is plain muted text and nothing moves", async () => {
    const p = await page();
    await expectProbes(p, { motion: "reduce" }, [
      { sel: "#wait-label", prop: "background-image", want: "none" },
      { sel: "#wait-halo", prop: "animation-name", want: "none" },
      { sel: "#wait-sat", prop: "animation-name", want: "none" },
      { sel: "#cursor", prop: "animation-name", want: "none" },
      // Transitions stay under the system preference.
      { sel: "#scroll-down", prop: "transition-duration", want: /^0\.12s/ },
    ]);
    await expectStylesInSchemes(p, [{ sel: "#wait-label", prop: "color", want: "--muted-foreground" }], {
      motion: "reduce",
    });
    // The user's own switch stops transitions too, and leaves the gradient (it just stands still).
    await expectProbes(p, { root: { "data-reduce-motion": "true" } }, [
      { sel: "#scroll-down", prop: "transition-duration", want: "0s" },
      { sel: "#wait-label", prop: "animation-name", want: "none" },
      { sel: "#wait-label", prop: "background-image", want: /gradient/ },
    ]);
    await setState(p, { root: { "data-reduce-motion": null } });
  });

  test("the start-up notice and its offer to answer at once", async () => {
    const p = await page();
    await expectStylesInSchemes(p, [
      { sel: "#arranque-tempo", prop: "color", want: "--muted-foreground" },
      { sel: "#arranque-troca", prop: "background-color", want: "--muted 55%" },
      { sel: "#arranque-botao", prop: "border-top-color", want: "--primary 45% over --border" },
      { sel: "#arranque-botao", prop: "color", want: "--primary-text" },
      { sel: "#arranque-botao", state: "hover", prop: "background-color", want: "--primary 10%" },
    ]);
    await expectProbes(p, {}, [
      { sel: "#arranque-tempo", prop: "padding-left", want: "22.4px" },
      { sel: "#arranque-tempo", prop: "font-variant-numeric", want: "tabular-nums" },
      { sel: "#arranque-troca", prop: "row-gap", want: "8px" },
      { sel: "#arranque-troca", prop: "column-gap", want: "12px" },
      { sel: "#arranque-botao", prop: "border-top-left-radius", want: "999px" },
    ]);
  });
});

// ===========================================================================
// Rendered Markdown
// ===========================================================================

describe("rendered Markdown", () => {
  test("paragraphs, headings shifted by two levels, quotes, rules and inline forms", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#answer .vn-paragraph", prop: "margin", want: "12px 0px" },
      { sel: "#answer .vn-paragraph:last-child", prop: "margin-bottom", want: "0px" },
      { sel: "#streaming-answer .vn-paragraph:first-child", prop: "margin-top", want: "0px" },
      { sel: "#answer h3.vn-heading", prop: "font-size", want: "19.2px" },
      { sel: "#answer h3.vn-heading", prop: "letter-spacing", want: "-0.192px" },
      { sel: "#answer h4.vn-heading", prop: "font-size", want: "17.28px" },
      { sel: "#answer h5.vn-heading", prop: "font-size", want: "16px" },
      { sel: "#answer h6.vn-heading", prop: "font-size", want: "15.2px" },
      { sel: "#answer h4.vn-heading", prop: "font-weight", want: "600" },
      { sel: "#answer h4.vn-heading", prop: "margin", want: "22.4px 0px 6.4px" },
      { sel: "#answer h4.vn-heading", prop: "text-wrap", want: "balance" },
      { sel: "#answer .vn-quote", prop: "border-left-width", want: "3px" },
      { sel: "#answer .vn-quote", prop: "padding", want: "4px 0px 4px 15.2px" },
      { sel: "#answer .vn-hr", prop: "border-top-width", want: "1px" },
      { sel: "#answer .vn-hr", prop: "border-bottom-width", want: "0px" },
      { sel: "#answer .vn-code-inline", prop: "font-family", want: MONO_FONT, font: true },
      { sel: "#answer .vn-code-inline", prop: "font-size", want: "14px" },
      { sel: "#answer .vn-link", prop: "text-decoration-line", want: "underline" },
      { sel: "#answer .vn-link", prop: "text-underline-offset", want: "2px" },
      { sel: "#answer .vn-link", state: "hover", prop: "opacity", want: "0.85" },
      { sel: "#answer .vn-cita", prop: "top", want: -0.35 * 11.2, near: 0.05 },
      { sel: "#answer .vn-cita", prop: "font-size", want: "11.2px" },
      { sel: "#answer .vn-cita", prop: "line-height", want: "0px" },
      { sel: "#answer .vn-cita", prop: "height", want: 16.8, near: 0.05, pseudo: "::before" },
      { sel: "#answer .vn-del", prop: "text-decoration-line", want: "line-through" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer .vn-quote", prop: "border-left-color", want: "--foreground 25% over --border" },
      { sel: "#answer .vn-quote", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-hr", prop: "border-top-color", want: "--border" },
      { sel: "#answer .vn-code-inline", prop: "background-color", want: "--muted" },
      { sel: "#answer .vn-link", prop: "color", want: "--primary" },
      { sel: "#answer .vn-cita", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-cita", prop: "border-top-color", want: "--border" },
      { sel: "#answer .vn-del", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-del", prop: "text-decoration-color", want: "--muted-foreground 60%" },
    ]);
  });

  test("lists change their markers with depth and kind; a ticked task is filled, ticked and struck through", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#answer ul.vn-list", prop: "list-style-type", want: "disc" },
      { sel: "#answer ul.vn-list ul.vn-list", prop: "list-style-type", want: "circle" },
      { sel: "#answer ul.vn-list ul.vn-list ul.vn-list", prop: "list-style-type", want: "square" },
      { sel: "#answer ul.vn-list ul.vn-list", prop: "margin", want: "4px 0px 2.4px" },
      // A numbered list nested in a bullet list keeps its numbers; one nested in a numbered list counts letters.
      { sel: "#answer ul.vn-list ol.vn-list-ol", prop: "list-style-type", want: "decimal" },
      { sel: "#answer ol.vn-list-ol", prop: "list-style-type", want: "decimal" },
      { sel: "#answer ol.vn-list-ol ol.vn-list-ol", prop: "list-style-type", want: "lower-alpha" },
      { sel: "#answer ul.vn-list", prop: "padding-left", want: "22.4px" },
      { sel: "#answer ul.vn-list > li", prop: "padding-left", want: "2.4px" },
      { sel: "#answer .vn-task", prop: "list-style-type", want: "none" },
      { sel: "#answer .vn-task", prop: "margin-left", want: "-22.4px" },
      { sel: "#answer .vn-task", prop: "padding-left", want: "0px" },
      { sel: "#answer .vn-task-box", prop: "@width", want: 15.2 },
      { sel: "#answer .vn-task-box", prop: "vertical-align", want: "-1.6px" },
      { sel: '#answer .vn-task[data-feito="true"]', prop: "text-decoration-line", want: "line-through" },
      {
        sel: '#answer .vn-task[data-feito="true"] .vn-task-box',
        prop: "transform",
        want: /^matrix\(0\.7071/,
        pseudo: "::after",
      },
      { sel: '#answer .vn-task[data-feito="true"] .vn-task-box', prop: "height", want: "8px", pseudo: "::after" },
      { sel: "#answer .vn-task:not([data-feito]) .vn-task-box", prop: "content", want: "none", pseudo: "::after" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer ul.vn-list > li", prop: "color", want: "--muted-foreground", pseudo: "::marker" },
      { sel: "#answer .vn-task:not([data-feito]) .vn-task-box", prop: "border-top-color", want: "--muted-foreground" },
      { sel: "#answer .vn-task:not([data-feito]) .vn-task-box", prop: "background-color", want: "transparent" },
      { sel: '#answer .vn-task[data-feito="true"] .vn-task-box', prop: "background-color", want: "--foreground" },
      {
        sel: '#answer .vn-task[data-feito="true"] .vn-task-box',
        prop: "border-bottom-color",
        want: "--background",
        pseudo: "::after",
      },
      { sel: '#answer .vn-task[data-feito="true"]', prop: "color", want: "--muted-foreground" },
      { sel: '#answer .vn-task[data-feito="true"]', prop: "text-decoration-color", want: "--muted-foreground 50%" },
    ]);
  });

  test("the think block: a bordered disclosure whose arrow turns when open, with a scrolling body", async () => {
    const p = await page();
    await p.evaluate(() => document.querySelector("#answer .vn-think").removeAttribute("open"));
    await expectProbes(p, {}, [
      { sel: "#answer .vn-think-summary", prop: "content", want: '"▸ "', pseudo: "::before" },
      { sel: "#answer .vn-think-summary", prop: "transform", want: "none", pseudo: "::before" },
      { sel: "#answer .vn-think-summary", prop: "list-style-type", want: "none" },
      { sel: "#answer .vn-think-summary", prop: "cursor", want: "pointer" },
      { sel: "#answer .vn-think", prop: "border-top-left-radius", want: "11.2px" },
      { sel: "#answer .vn-think-body", prop: "max-height", want: "288px" },
      { sel: "#answer .vn-think-body", prop: "overflow-y", want: "auto" },
      { sel: "#answer .vn-think-body", prop: "white-space", want: "pre-wrap" },
    ]);
    await p.evaluate(() => document.querySelector("#answer .vn-think").setAttribute("open", ""));
    await expectProbes(p, {}, [
      {
        sel: "#answer .vn-think-summary",
        prop: "transform",
        want: /^matrix\(6\.1\d*e-17, 1, -1, 6\.1\d*e-17|^matrix\(0, 1, -1, 0/,
        pseudo: "::before",
      },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer .vn-think", prop: "background-color", want: "--muted 55%" },
      { sel: "#answer .vn-think", prop: "border-top-color", want: "--border" },
      { sel: "#answer .vn-think-summary", prop: "color", want: "--muted-foreground" },
    ]);
    await p.evaluate(() => document.querySelector("#answer .vn-think").removeAttribute("open"));
  });

  test("code blocks paint highlight.js tokens with their own colours", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#answer .vn-codeblock-pre", prop: "font-family", want: MONO_FONT, font: true },
      { sel: "#answer .vn-codeblock-pre", prop: "font-size", want: "13.6px" },
      { sel: "#answer .vn-codeblock-pre", prop: "overflow-x", want: "scroll" },
      { sel: "#answer .vn-codeblock-pre", prop: "margin", want: "0px" },
      { sel: "#answer .vn-codeblock-lang", prop: "text-transform", want: "lowercase" },
      { sel: "#answer .vn-codeblock-head", prop: "justify-content", want: "space-between" },
      { sel: "#answer .vn-codeblock-pre .hljs-comment", prop: "font-style", want: "italic" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer .vn-codeblock", prop: "background-color", want: "--muted" },
      { sel: "#answer .vn-codeblock-head", prop: "background-color", want: "--muted 40%" },
      { sel: "#answer .vn-codeblock-head", prop: "border-bottom-color", want: "--border" },
      { sel: "#answer .vn-codeblock", prop: "--vn-code-string", want: "--success 70% over --foreground", colour: true },
      { sel: "#answer .hljs-keyword", prop: "color", want: "--primary-text" },
      { sel: "#answer .hljs-built_in", prop: "color", want: "--primary-text" },
      { sel: "#answer .hljs-string", prop: "color", want: "--success 70% over --foreground" },
      { sel: "#answer .hljs-number", prop: "color", want: "--warning 65% over --foreground" },
      { sel: "#answer .hljs-title", prop: "color", want: "--info 80% over --foreground" },
      { sel: "#answer .hljs-params", prop: "color", want: "--primary-text 60% over --foreground" },
      { sel: "#answer .hljs-comment", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-codeblock-copy", state: "hover", prop: "background-color", want: "--secondary" },
    ]);
  });
});

// ===========================================================================
// Tables and math
// ===========================================================================

describe("wide tables and math", () => {
  test("tables: upper-case headers, striped rows, capped body cells", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#answer .vn-table-wrap", prop: "overflow-x", want: "auto" },
      { sel: "#answer .vn-table-wrap", prop: "overscroll-behavior-x", want: "contain" },
      { sel: "#answer .vn-table-wrap", prop: "background-attachment", want: "local, local, scroll, scroll" },
      {
        sel: "#answer .vn-table-wrap",
        prop: "background-size",
        want: "40px 100%, 40px 100%, 13.6px 100%, 13.6px 100%",
      },
      { sel: "#answer .vn-table", prop: "border-collapse", want: "collapse" },
      { sel: "#answer .vn-table", prop: "font-variant-numeric", want: "tabular-nums" },
      { sel: "#answer .vn-table th", prop: "text-transform", want: "uppercase" },
      { sel: "#answer .vn-table th", prop: "font-size", want: "12.48px" },
      { sel: "#answer .vn-table th", prop: "white-space", want: "nowrap" },
      { sel: "#answer .vn-table td", prop: "padding", want: "8px 13.6px" },
      { sel: "#answer .vn-table tbody tr:last-child td", prop: "border-bottom-width", want: "0px" },
      // The renderer's column alignment wins over the header's left alignment.
      { sel: "#answer .vn-table th:nth-child(3)", prop: "text-align", want: "right" },
      { sel: "#answer .vn-table th:nth-child(4)", prop: "text-align", want: "left" },
      // In a table wider than the column, a long cell wraps at 22rem.
      {
        sel: '#answer .vn-table-wrap:has(td[data-rotulo="Descrição"]) td:nth-child(2)',
        prop: "@width",
        want: 352,
        near: 1,
      },
      {
        sel: '#answer .vn-table-wrap:has(td[data-rotulo="Descrição"]) td:nth-child(3)',
        prop: "@width",
        want: 352,
        near: 1,
      },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer .vn-table th", prop: "background-color", want: "--muted 50%" },
      { sel: "#answer .vn-table th", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-table tbody tr:nth-child(2)", prop: "background-color", want: "--muted 28%" },
      { sel: "#answer .vn-table tbody tr:nth-child(1)", prop: "background-color", want: "transparent" },
      { sel: "#answer .vn-table-wrap", prop: "--vn-table-cap", want: "--sidebar", colour: true },
      {
        sel: "#answer .vn-table-wrap",
        state: "focus",
        prop: "border-top-color",
        want: "--foreground 25% over --border",
      },
    ]);
  });

  test("at 767px marked tables stack into labelled cards, titled by their first cell; others keep scrolling", async () => {
    const p = await page();
    const stacked = "#answer .vn-table-wrap[data-empilha]";
    await expectProbes(p, { width: 767 }, [
      { sel: stacked, prop: "overflow-x", want: "visible" },
      { sel: stacked, prop: "border-top-width", want: "0px" },
      { sel: stacked, prop: "background-image", want: "none" },
      { sel: `${stacked} thead`, prop: "display", want: "none" },
      { sel: `${stacked} tbody tr`, prop: "display", want: "block" },
      { sel: `${stacked} tbody tr`, prop: "border-top-left-radius", want: "11.2px" },
      { sel: `${stacked} tbody tr:last-child`, prop: "margin-bottom", want: "0px" },
      { sel: `${stacked} tbody tr:first-child`, prop: "margin-bottom", want: "9.6px" },
      { sel: `${stacked} td:nth-child(2)`, prop: "display", want: "grid" },
      { sel: `${stacked} td:nth-child(2)`, prop: "content", want: '"Trilho"', pseudo: "::before" },
      { sel: `${stacked} td:nth-child(2)`, prop: "text-transform", want: "uppercase", pseudo: "::before" },
      // Centred and right-aligned columns read left-aligned in a card.
      { sel: `${stacked} td:nth-child(2)`, prop: "text-align", want: "left" },
      { sel: `${stacked} td:nth-child(3)`, prop: "text-align", want: "left" },
      { sel: `${stacked} td:first-child`, prop: "display", want: "block" },
      { sel: `${stacked} td:first-child`, prop: "font-weight", want: "600" },
      { sel: `${stacked} td:first-child`, prop: "content", want: "none", pseudo: "::before" },
      { sel: `${stacked} td:first-child`, prop: "border-top-width", want: "0px" },
      { sel: "#shadow-wide", prop: "overflow-x", want: "auto" },
      { sel: "#shadow-wide td", prop: "padding", want: "7.2px 9.6px" },
    ]);
    // The label column: at least 5.5rem, at most 36% of the card's inner width.
    const columns = await read(p, `${stacked} td:nth-child(2)`, "grid-template-columns");
    assert.match(columns, /^\d+(\.\d+)?px \d+(\.\d+)?px$/);
    await expectStylesInSchemes(p, [{ sel: `${stacked} tbody tr`, prop: "background-color", want: "--muted 35%" }], {
      width: 767,
    });
    await setState(p, { width: 1100 });
  });

  test("a scroll shadow shows only on a side where content is hidden; elsewhere the edge is the thread's colour", async () => {
    const p = await page();
    await setState(p, { theme: "light", scheme: "light", width: 1100 });
    for (const [name, sel, scroll, want] of [
      ["scrolled fully left", "#shadow-wide", "start", { left: false, right: true }],
      ["scrolled to the middle", "#shadow-wide", "middle", { left: true, right: true }],
      ["scrolled fully right", "#shadow-wide", "end", { left: true, right: false }],
      ["that fits", "#shadow-narrow", "start", { left: false, right: false }],
    ]) {
      const shades = await edgeShades(p, sel, scroll);
      assert.deepEqual(
        { left: shades.left > 8, right: shades.right > 8 },
        want,
        `a table ${name}: ${JSON.stringify(shades)}`,
      );
      // A cap in any other colour than what lies behind would show as a band, lighter or darker.
      for (const side of ["left", "right"]) {
        if (!want[side])
          assert.ok(Math.abs(shades[side]) <= 2, `a table ${name}: the ${side} edge differs by ${shades[side]}`);
      }
    }
  });

  test("inside a modal the caps of tables and display math blend with the card", async () => {
    const p = await page("modal");
    await expectStylesInSchemes(p, [
      { sel: "#reader .vn-table-wrap", prop: "--vn-table-cap", want: "--popover", colour: true },
      { sel: "#reader .vn-math-bloco", prop: "--vn-math-cap", want: "--popover", colour: true },
    ]);
    await expectProbes(p, {}, [
      { sel: "#reader", prop: "max-width", want: "736px" },
      { sel: "#reader-body", prop: "font-size", want: "16.32px" },
      { sel: "#reader-body", prop: "line-height", want: 16.32 * 1.65, near: 0.05 },
    ]);
  });

  test("math: KaTeX at 1.1em, display math scrolls sideways without KaTeX's margin, raw and failed formulas", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#answer .vn-paragraph .vn-math .katex", prop: "font-size", want: "17.6px" },
      { sel: "#answer .vn-math", prop: "text-transform", want: "none" },
      { sel: "#answer .vn-math-bloco", prop: "display", want: "block" },
      { sel: "#answer .vn-math-bloco", prop: "overflow-x", want: "auto" },
      { sel: "#answer .vn-math-bloco", prop: "overflow-y", want: "hidden" },
      { sel: "#answer .vn-math-bloco", prop: "margin", want: "12px 0px" },
      { sel: "#answer .vn-math-bloco", prop: "padding", want: "6.4px 1.6px" },
      { sel: "#answer .vn-math-bloco", prop: "text-align", want: "center" },
      { sel: "#answer .vn-math-bloco .katex-display", prop: "margin", want: "0px" },
      { sel: "#answer .katex-error", prop: "font-family", want: MONO_FONT, font: true },
      { sel: "#answer .katex-error", prop: "text-decoration-style", want: "dotted" },
      { sel: "#answer .katex-error", prop: "cursor", want: "help" },
      { sel: "#streaming-answer .vn-math-cru", prop: "display", want: "inline-block" },
      { sel: "#streaming-answer .vn-math-cru", prop: "text-align", want: "left" },
      { sel: "#streaming-answer .vn-math-cru", prop: "white-space", want: "pre-wrap" },
      { sel: "#streaming-answer .vn-math-cru", prop: "font-family", want: MONO_FONT, font: true },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#answer .katex-error", prop: "text-decoration-color", want: "--destructive" },
      { sel: "#streaming-answer .vn-math-cru", prop: "background-color", want: "--muted" },
      { sel: "#streaming-answer .vn-math-cru", prop: "color", want: "--muted-foreground" },
      { sel: "#answer .vn-math-bloco", prop: "--vn-math-cap", want: "--sidebar", colour: true },
    ]);
  });
});

// ===========================================================================
// Attachments and the welcome block
// ===========================================================================

describe("attachments and welcome", () => {
  test("attachments line up right under a user message and left at full width in an answer", async () => {
    const p = await page();
    await expectProbes(p, {}, [
      { sel: "#user-attachments", prop: "justify-content", want: "flex-end" },
      { sel: "#user-attachments", prop: "max-width", want: "min(100%, 544px)" },
      { sel: "#assistant-attachments", prop: "justify-content", want: "flex-start" },
      { sel: "#assistant-attachments", prop: "@width", want: 736 },
      { sel: "#image-card", prop: "@width", want: 416 },
      { sel: "#card-preview", prop: "border-top-width", want: "0px" },
      { sel: "#card-preview", prop: "border-top-left-radius", want: "0px" },
      { sel: "#image-preview img", prop: "max-height", want: "336px" },
      { sel: "#card-preview img", prop: "max-height", want: "416px" },
      { sel: "#image-preview img", prop: "object-fit", want: "contain" },
      { sel: "#image-preview", prop: "background-size", want: "20px 20px" },
      { sel: "#image-preview", state: "focus", prop: "outline-offset", want: "-3px" },
      { sel: "#file-preview .vn-file-info strong", prop: "-webkit-line-clamp", want: "2" },
    ]);
    await expectStylesInSchemes(p, [
      { sel: "#image-card", prop: "background-color", want: "--card 94% over --primary" },
      { sel: "#image-preview", prop: "background-color", want: "--card 92% over --foreground" },
      { sel: "#image-preview", state: "focus", prop: "outline-color", want: "--primary" },
      { sel: "#file-preview .vn-file-icon", prop: "background-color", want: "--secondary" },
    ]);
  });

  test("the welcome block: a centred column, chips under the composer, tighter sides at 850px", async () => {
    const p = await page("welcome");
    await expectProbes(p, {}, [
      { sel: "#welcome", prop: "padding", want: "28px 40px" },
      { sel: "#welcome", prop: "overflow-y", want: "auto" },
      { sel: "#welcome-inner", prop: "@width", want: 720 },
      { sel: "#welcome-title", prop: "font-size", want: "33px" },
      { sel: "#welcome-title", prop: "letter-spacing", want: "-1.1px" },
      { sel: "#empty-mark", prop: "margin-bottom", want: "18px" },
      { sel: "#chips", prop: "column-gap", want: "8px" },
      { sel: "#chip", prop: "min-height", want: "36px" },
      { sel: "#chip", prop: "font-size", want: "11px" },
      { sel: "#chip svg", prop: "@width", want: 14 },
    ]);
    await expectProbes(p, { width: 850 }, [{ sel: "#welcome", prop: "padding", want: "28px 24px" }]);
    // Centred vertically by its automatic margins.
    const offsets = await p.evaluate(() => {
      const outer = document.getElementById("welcome").getBoundingClientRect();
      const inner = document.getElementById("welcome-inner").getBoundingClientRect();
      return [inner.top - outer.top, outer.bottom - inner.bottom];
    });
    assert.ok(Math.abs(offsets[0] - offsets[1]) < 1, `margins above and below: ${offsets}`);
    await expectStylesInSchemes(
      p,
      [
        { sel: "#welcome-subtitle", prop: "color", want: "--muted-foreground" },
        { sel: "#chip", prop: "color", want: "--muted-foreground" },
        { sel: "#chip", prop: "border-top-color", want: "transparent" },
        { sel: "#chip", state: "hover", prop: "color", want: "--foreground" },
        { sel: "#chip", state: "hover", prop: "border-top-color", want: "--border" },
        { sel: "#chip", state: "hover", prop: "background-color", want: "--secondary" },
      ],
      { width: 1100 },
    );
  });
});

/**
 * How much darker than the wrapper's middle its two inner edges are painted, scrolled to "start", "middle" or
 * "end": read from a screenshot, decoded by the page itself.
 */
async function edgeShades(p, sel, scroll) {
  await p.evaluate(
    ({ sel, scroll }) => {
      const el = document.querySelector(sel);
      el.scrollIntoView({ block: "center" });
      const max = el.scrollWidth - el.clientWidth;
      el.scrollLeft = scroll === "start" ? 0 : scroll === "end" ? max : max / 2;
    },
    { sel, scroll },
  );
  await settle(p);
  const box = await p.evaluate((sel) => {
    const r = document.querySelector(sel).getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }, sel);
  const png = await p.screenshot({ clip: box });
  return p.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext("2d");
    ctx.drawImage(image, 0, 0);
    const y = Math.floor(image.height / 2);
    const lum = (x) => {
      const [r, g, b] = ctx.getImageData(x, y, 1, 1).data;
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    // Just inside the 1px border.
    const middle = lum(Math.floor(image.width / 2));
    return { left: middle - lum(3), right: middle - lum(image.width - 4) };
  }, png.toString("base64"));
}
