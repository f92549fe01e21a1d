// A keyboard user's walk over one screen of the running program: Tab from the start until the focus comes round,
// and at every control that opens a popup, Enter to open it and Escape to close it, with the driver's key actions
// only. What is judged: the focus is inside the popup once it opens (and stays there on the next Tab in a dialog),
// and it is back on the opener once the popup closes. A disclosure (a control with `aria-expanded` that shows a
// part of the page in place) keeps the focus on itself, or, when it moves the focus into what it showed, takes
// it back on Escape.

const keys = { tab: "\uE004", enter: "\uE007", escape: "\uE00C", shift: "\uE008" };

/** Presses `key` (with Shift held when `shift`) through the driver's key input, then lets two frames pass. */
export async function press(app, key, { shift = false } = {}) {
  const down = [{ type: "keyDown", value: keys[key] }];
  const up = [{ type: "keyUp", value: keys[key] }];
  const actions = shift
    ? [{ type: "keyDown", value: keys.shift }, ...down, ...up, { type: "keyUp", value: keys.shift }]
    : [...down, ...up];
  await app.command("POST", "/actions", { actions: [{ type: "key", id: "teclado", actions }] });
  await app.command("DELETE", "/actions");
  await frames(app);
}

/** Two frames, so that what a key started (a render, its effects, a focus moved in a frame) has happened. */
export const frames = (app) =>
  app.execute("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));");

// The page's side of the walk: what has the focus, which popups are open, and which controls open one.
const pageHelpers = `
  const kw = (window.__keyboardWalk ??= { seen: new WeakSet(), known: [] });
  const visible = (element) =>
    element.getClientRects().length > 0 && getComputedStyle(element).visibility !== "hidden";
  const popupSelector = ['[role="menu"]', '[role="listbox"]', '[role="dialog"]', '[role="alertdialog"]',
    "dialog[open]", ...kw.known.map((entry) => entry.opens)].join(", ");
  const openPopups = () => [...document.querySelectorAll(popupSelector)].filter(visible);
  const name = (element) => {
    if (!element || element === document.body) return "the page's body";
    const label = element.getAttribute("aria-label") || element.getAttribute("title") || element.textContent.trim();
    const role = element.getAttribute("role") || element.tagName.toLowerCase();
    return role + ' "' + label.replace(/\\s+/g, " ").slice(0, 60) + '"';
  };
  const opensPopup = (element) =>
    (element.hasAttribute("aria-haspopup") && element.getAttribute("aria-haspopup") !== "false") ||
    element.hasAttribute("aria-expanded") ||
    kw.known.some((entry) => element.matches(entry.opener));
  const focusables = (container) =>
    [...container.querySelectorAll('a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]),' +
      ' select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])')].filter(visible);
  const onOpener = (active) =>
    active === kw.opener || (!kw.opener.isConnected && active !== document.body && name(active) === kw.openerName);
`;

/**
 * Starts a walk of the screen on show: nothing focused, nothing met. `known` lists the screen's openers that do
 * not say what they open, each {opener, opens} as CSS selectors.
 */
const startWalk = (app, known, within) =>
  app.execute(
    `window.__keyboardWalk = { seen: new WeakSet(), known: arguments[0], within: arguments[1] };
     document.activeElement?.blur?.();
     return true;`,
    [known, within ?? null],
  );

/**
 * Where the focus is now: its name, whether it is an opener not met before in this walk (which it then marks as
 * met), and whether it has come round to the walk's first stop.
 */
const focusStop = (app) =>
  app.execute(`${pageHelpers}
    const active = document.activeElement;
    if (!active || active === document.body) return { name: name(active), body: true };
    const first = kw.first === undefined;
    if (first) kw.first = active;
    const round = !first && active === kw.first;
    const opener = !kw.seen.has(active) && opensPopup(active) && (!kw.within || active.closest(kw.within) !== null);
    kw.seen.add(active);
    if (opener) {
      kw.opener = active;
      kw.openerName = name(active);
      kw.popups = openPopups();
      kw.expandedBefore = active.getAttribute("aria-expanded");
    }
    return { name: name(active), opener, round };`);

/**
 * After Enter on the opener, waiting up to a second and a half for a popup (some load their code first) and for
 * the focus to settle in it: the popup that opened (or none), and where the focus is.
 */
const afterOpening = (app) =>
  app.executeAsync(`${pageHelpers}
    const done = arguments[0];
    const start = performance.now();
    const look = () => {
      const fresh = openPopups().filter((popup) => !kw.popups.includes(popup));
      // A popup inside another one that also opened is judged as the outer one.
      const popup = fresh.find((candidate) => !fresh.some((other) => other !== candidate && other.contains(candidate)));
      const active = document.activeElement;
      const expanded = kw.opener.getAttribute("aria-expanded");
      const settled = popup ? popup.contains(active) : expanded !== kw.expandedBefore && !onOpener(active);
      if (!settled && performance.now() - start < 1500) {
        requestAnimationFrame(look);
        return;
      }
      kw.popup = popup ?? null;
      const inside = popup ? focusables(popup) : [];
      const dialogLike = popup ? popup.matches('[role="dialog"], [role="alertdialog"], dialog') : false;
      done({
        popup: popup ? name(popup) : null,
        inside: popup ? popup.contains(active) : false,
        // Tab stays inside a dialog unless the focus is on its last control.
        tabStaysInside: dialogLike && inside.length > 1 && inside.at(-1) !== active,
        tabIntoIt: dialogLike && !popup.contains(active) && inside.length > 0,
        focus: name(active),
        onOpener: onOpener(active),
        expanded,
        expandedBefore: kw.expandedBefore,
      });
    };
    look();`);

/** Whether the focus is inside the popup that opened. */
const focusInPopup = (app) =>
  app.execute(`${pageHelpers}
    return { inside: kw.popup?.contains(document.activeElement) === true, focus: name(document.activeElement) };`);

/**
 * After Escape, waiting up to a second for the popup to go: whether it went, whether the focus is back on the
 * opener (or, for a disclosure, whether it folded back). The walk then goes on from the opener whatever happened,
 * so that one fault does not hide the rest.
 */
const afterClosing = (app) =>
  app.executeAsync(`${pageHelpers}
    const done = arguments[0];
    const start = performance.now();
    const look = () => {
      const popup = kw.popup;
      // The page may keep the element and only take away what made it a popup.
      const gone = popup === null || !popup.isConnected || !visible(popup) || !popup.matches(popupSelector);
      const opener = kw.opener.isConnected ? kw.opener : null;
      const folded = popup !== null || opener?.getAttribute("aria-expanded") === kw.expandedBefore;
      const back = onOpener(document.activeElement);
      if ((!gone || !folded || !back) && performance.now() - start < 1000) {
        requestAnimationFrame(look);
        return;
      }
      const answer = { gone, folded, back, focus: name(document.activeElement) };
      if (!back && opener) opener.focus({ preventScroll: true });
      done(answer);
    };
    look();`);

/**
 * Walks the screen with Tab (at most `maxStops` stops) and tries each opener it meets (inside `within`, a CSS
 * selector, when given). Answers {openers: the names met, faults: what went wrong, each with the opener's name}.
 * `log` receives each step, for a person reading along.
 */
export async function walkScreen(app, { known = [], within, maxStops = 150, log = () => {} } = {}) {
  await startWalk(app, known, within);
  const openers = [];
  const faults = [];
  let bodies = 0;
  for (let stops = 0; stops < maxStops; stops++) {
    await press(app, "tab");
    const stop = await focusStop(app);
    log(`tab -> ${stop.name}${stop.opener ? " (opener)" : ""}`);
    if (stop.body) {
      // Tab past the page's end leaves the web view for a moment.
      if (++bodies > 2) break;
      continue;
    }
    if (stop.round) break;
    if (!stop.opener) continue;
    openers.push(stop.name);
    const fault = (what) => faults.push(`${stop.name}: ${what}`);
    await press(app, "enter");
    const opened = await afterOpening(app);
    log(`  enter -> ${JSON.stringify(opened)}`);
    if (opened.popup === null) {
      if (opened.expanded === opened.expandedBefore) {
        fault("Enter opened nothing");
        continue;
      }
      if (opened.onOpener) {
        // Shown in place with the focus kept: Enter again folds it back.
        await press(app, "enter");
        continue;
      }
    } else if (!opened.inside) {
      fault(`${opened.popup} opened with the focus on ${opened.focus}`);
      // A user's next move: Tab, into it.
      if (opened.tabIntoIt) {
        await press(app, "tab");
        log(`  tab -> ${(await focusInPopup(app)).focus}`);
      }
    } else if (opened.tabStaysInside) {
      await press(app, "tab");
      const next = await focusInPopup(app);
      if (!next.inside) fault(`Tab left ${opened.popup} for ${next.focus}`);
    }
    await press(app, "escape");
    const closed = await afterClosing(app);
    log(`  escape -> ${JSON.stringify(closed)}`);
    if (!closed.gone) {
      fault(`Escape left ${opened.popup} open`);
      break;
    }
    if (!closed.folded) fault("Escape left it unfolded");
    if (!closed.back) fault(`after Escape the focus is on ${closed.focus}`);
  }
  return { openers, faults };
}
