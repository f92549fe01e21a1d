// Rectangles and computed styles read from the running program's page: whether an element is drawn whole inside
// the viewport and inside every ancestor that clips it, and which characters of a cut text still show.

/**
 * Page-side helpers, evaluated before each script that uses them: `clipFaults(element)` answers a list of
 * reasons the element is not drawn whole (empty when it is), `describe(element)` a short name for messages.
 */
export const geometryHelpers = `
  const describe = (node) =>
    node.tagName.toLowerCase() + [...node.classList].map((name) => "." + name).join("");
  const rectOf = (node) => {
    const r = node.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const outside = (inner, outer) =>
    inner.left < outer.left - 0.5 || inner.top < outer.top - 0.5 ||
    inner.right > outer.right + 0.5 || inner.bottom > outer.bottom + 0.5;
  // The box an ancestor shows its content in: inside its borders, without its scrollbars.
  const clientBox = (node) => {
    const r = node.getBoundingClientRect();
    const left = r.left + node.clientLeft;
    const top = r.top + node.clientTop;
    return { left, top, right: left + node.clientWidth, bottom: top + node.clientHeight };
  };
  const clipFaults = (element) => {
    const box = rectOf(element);
    const faults = [];
    if (box.width < 1 || box.height < 1) faults.push("drawn " + box.width + "×" + box.height);
    if (outside(box, { left: 0, top: 0, right: innerWidth, bottom: innerHeight })) {
      faults.push("outside the viewport " + innerWidth + "×" + innerHeight + " at " + JSON.stringify(box));
    }
    for (let node = element.parentElement; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.overflowX === "visible" && style.overflowY === "visible") continue;
      const clip = clientBox(node);
      if (outside(box, clip)) faults.push("cut by " + describe(node) + " " + JSON.stringify(clip) + " at " + JSON.stringify(box));
    }
    return faults;
  };
`;

/** Answers the clip faults of the first element matching `selector` (["no <selector>"] when there is none). */
export function clipFaultsOf(app, selector) {
  return app.execute(
    `${geometryHelpers}
     const element = document.querySelector(arguments[0]);
     return element ? clipFaults(element) : ["no " + arguments[0]];`,
    [selector],
  );
}

/**
 * Page-side helpers for the title bar, evaluated with `geometryHelpers`: `titleBarItems()` answers what the bar
 * draws side by side (the sidebar toolbar's buttons, the header's title, chips, mode switch and actions, the update
 * button and the window buttons), `overlaps(items)` the pairs of them drawn over one another, `clickFaults(items)`
 * those whose centre takes a click for something else, `squashedIcons(items)` those whose icons are squeezed, and
 * `visibleCharacters(element)` how many characters of a cut text show before its ellipsis.
 */
export const titleBarHelpers = `
  ${geometryHelpers}
  const shown = (node) => node.getClientRects().length > 0 && getComputedStyle(node).visibility !== "hidden";
  const titleBarItems = () => [
    ...document.querySelectorAll(
      ".vn-sidebar-toolbar > button, .vn-sidebar-toolbar .vn-workspace-switch button, " +
      ".vn-header-left > *, .vn-header-centro button, .vn-header-right > *, " +
      ".vn-window-acessorio > *, .vn-window-controls button"),
  ].filter(shown);
  const overlaps = (items) => {
    const found = [];
    for (let i = 0; i < items.length; i++) {
      for (let j = i + 1; j < items.length; j++) {
        const a = items[i].getBoundingClientRect();
        const b = items[j].getBoundingClientRect();
        const x = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        const y = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (x > 0.5 && y > 0.5) found.push(describe(items[i]) + " over " + describe(items[j]));
      }
    }
    return found;
  };
  const clickFaults = (items) =>
    items.flatMap((item) => {
      const box = item.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return item.contains(hit) ? [] : [describe(item) + ": its centre takes the click of " + (hit ? describe(hit) : "nothing")];
    });
  // An icon narrower than the size it was drawn for has been squeezed by its row.
  const squashedIcons = (items) =>
    items.flatMap((item) =>
      [...item.querySelectorAll("svg[width]")]
        .filter((icon) => shown(icon) && icon.getBoundingClientRect().width < Number(icon.getAttribute("width")) - 0.5)
        .map((icon) => describe(item) + ": its icon is " + icon.getBoundingClientRect().width + " px wide"),
    );
  const visibleCharacters = (element) => {
    const text = element.firstChild;
    if (!text || text.nodeType !== Node.TEXT_NODE) return 0;
    const style = getComputedStyle(element);
    const contentRight = element.getBoundingClientRect().right - parseFloat(style.paddingRight) - element.clientLeft;
    const cut = element.scrollWidth > element.clientWidth;
    const canvas = document.createElement("canvas").getContext("2d");
    canvas.font = style.fontWeight + " " + style.fontSize + " " + style.fontFamily;
    const limit = contentRight - (cut ? canvas.measureText("…").width : 0);
    const range = document.createRange();
    let visible = 0;
    for (let i = 0; i < text.length; i++) {
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      if (range.getBoundingClientRect().right <= limit + 0.5) visible = i + 1;
      else break;
    }
    return visible;
  };
`;

/**
 * Page-side helpers for a whole screen, evaluated with `geometryHelpers`: `pageFaults(scope)` answers why the
 * controls in `scope` (the open modal dialog, else the document) are not each drawn whole and taking the click at
 * their centre, and whether the page or one of its panes scrolls sideways. A control that a scrolling pane has
 * not brought wholly into view is the pane's to show, not a fault; code, tables and formulas scroll sideways on
 * purpose.
 */
export const pageHelpers = `
  ${geometryHelpers}
  const controls =
    "button, a[href], input:not([type=hidden]), textarea, select, [role=button], [role=tab], [role=menuitem], " +
    "[role=switch], [role=checkbox], [role=radio], [role=option]";
  const scrolls = (style) => /auto|scroll/.test(style.overflowX + " " + style.overflowY);
  const sideways = "pre, .vn-table-wrap, .vn-table-scroll, .katex-display, .vn-math-display, .vn-lig-chips";
  // Not drawn: hidden, or inside a closed disclosure.
  const drawn = (node) => node.checkVisibility({ visibilityProperty: true });
  const pageFaults = (scope) => {
    const faults = [];
    const page = document.scrollingElement;
    if (page.scrollWidth > page.clientWidth + 1) {
      faults.push("the page scrolls sideways: " + page.scrollWidth + " > " + page.clientWidth);
    }
    for (const pane of scope.querySelectorAll("*")) {
      if (pane.scrollWidth <= pane.clientWidth + 1 || pane.closest(sideways)) continue;
      if (/auto|scroll/.test(getComputedStyle(pane).overflowX) && drawn(pane)) {
        faults.push(describe(pane) + " scrolls sideways: " + pane.scrollWidth + " > " + pane.clientWidth);
      }
    }
    const styles = new Map();
    const styleOf = (node) => {
      if (!styles.has(node)) styles.set(node, getComputedStyle(node));
      return styles.get(node);
    };
    let judged = 0;
    for (const control of scope.querySelectorAll(controls)) {
      if (!drawn(control) || control.closest("[inert], [aria-hidden=true]")) continue;
      const box = control.getBoundingClientRect();
      // Labels for assistive technology only, a pixel wide.
      if (box.width <= 1 || box.height <= 1) continue;
      const cuts = [];
      let inView = true;
      for (let node = control.parentElement; node && inView; node = node.parentElement) {
        const style = styleOf(node);
        if (style.overflowX === "visible" && style.overflowY === "visible") continue;
        if (!outside(box, clientBox(node))) continue;
        if (scrolls(style)) inView = false;
        else cuts.push("cut by " + describe(node));
      }
      if (!inView) continue;
      judged += 1;
      const name = describe(control) + ' "' + (control.getAttribute("aria-label") ?? control.textContent).trim().slice(0, 40) + '"';
      if (outside(box, { left: 0, top: 0, right: innerWidth, bottom: innerHeight })) cuts.push("outside the window");
      for (const cut of cuts) faults.push(name + ": " + cut);
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      const label = control.closest("label");
      if (!control.contains(hit) && !(label && label.contains(hit))) {
        faults.push(name + ": its centre takes the click of " + (hit ? describe(hit) : "nothing"));
      }
    }
    if (judged === 0) faults.push("no control in view to judge");
    return faults;
  };
`;
