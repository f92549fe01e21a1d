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
