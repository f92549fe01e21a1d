// A long conversation read upwards in the real program, as a person reads one back: most of a view at a time, the
// scroll taking a few frames as a wheel's does, then a stop until the thread is still and what nears the view is
// typeset. At each stop the element at the view's centre is taken, and where it lies is read twice: once the
// thread is still (the move the reader sees), and in every frame meanwhile, after the page's own size observers
// (a frame painted at the wrong place). `window.__readingPhase` says which part a frame belongs to: "scrolling" while
// the view moves, "stopped" from then until the next move.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Scrolls `scroller` up by `fraction` of its height, `perFrame` px a frame; then takes the element at the view's
 * centre and watches it. Answers the scroll position reached.
 */
function scrollUpAndWatch(app, scroller, { fraction, perFrame }) {
  return app.executeAsync(
    `const [selector, fraction, perFrame, done] = arguments;
     const thread = document.querySelector(selector);
     let left = Math.round(thread.clientHeight * fraction);
     const centre = () => {
       const view = thread.getBoundingClientRect();
       const x = view.left + view.width / 2;
       // Between two replies there is no text: the nearest below, else above.
       for (const dy of [0, 8, 16, 24, 32, 48, 64, 96, 128, -8, -16, -32, -64, -128]) {
         const hit = document.elementFromPoint(x, view.top + view.height / 2 + dy);
         if (hit && thread.contains(hit) && hit !== thread && hit.parentElement !== thread) {
           // A formula's or a code block's inside is swapped as it is typeset: its frame stays.
           return hit.closest(".vn-math")?.parentElement ?? hit.closest("pre") ?? hit;
         }
       }
       return null;
     };
     const watch = () => {
       window.__readingPhase = "stopped";
       const element = centre();
       const record = {
         element,
         top: element?.getBoundingClientRect().top ?? 0,
         painted: 0,
         height: thread.scrollHeight,
         scrollTop: thread.scrollTop,
         viewTop: thread.getBoundingClientRect().top,
       };
       window.__reading?.probe.disconnect();
       // Created after the page's observers, it is told after them in the same frame: where they left the text.
       record.probe = new ResizeObserver(() => {
         if (!record.element?.isConnected) return;
         record.painted = Math.max(record.painted, Math.abs(record.element.getBoundingClientRect().top - record.top));
       });
       for (const content of thread.children) {
         record.probe.observe(content);
         for (const child of content.children) record.probe.observe(child);
       }
       window.__reading = record;
       done({ top: thread.scrollTop, found: element !== null });
     };
     window.__readingPhase = "scrolling";
     const frame = () => {
       const step = Math.min(left, perFrame);
       left -= step;
       const before = thread.scrollTop;
       thread.scrollTop -= step;
       if (left > 0 && thread.scrollTop < before) requestAnimationFrame(frame);
       // Once the last scroll event has been dispatched.
       else requestAnimationFrame(() => requestAnimationFrame(watch));
     };
     requestAnimationFrame(frame);`,
    [scroller, fraction, perFrame],
  );
}

/**
 * Waits until the thread is still: its height unchanged for `stillMs`, and no formula raw and no code block plain
 * within a view's height of the view. Answers how long after the wait began the last change came (ms).
 */
function untilStill(app, scroller, stillMs) {
  return app.executeAsync(
    `const [selector, stillMs, done] = arguments;
     const thread = document.querySelector(selector);
     const pending = () => {
       const view = thread.getBoundingClientRect();
       const near = (element) => {
         const box = element.getBoundingClientRect();
         return box.bottom > view.top - view.height && box.top < view.bottom + view.height;
       };
       return [...thread.querySelectorAll(".vn-math-cru, pre code:not(:has(span))")].some(near);
     };
     let height = thread.scrollHeight;
     let since = performance.now();
     const started = since;
     const look = () => {
       if (thread.scrollHeight !== height || pending()) {
         height = thread.scrollHeight;
         since = performance.now();
       }
       if (performance.now() - since >= stillMs || performance.now() - started > 20000) done(since - started);
       else setTimeout(look, 50);
     };
     look();`,
    [scroller, stillMs],
  );
}

/** Where the watched element moved: once still, and the most in any frame meanwhile; how much the thread grew. */
function readMove(app, scroller) {
  return app.execute(
    `const thread = document.querySelector(arguments[0]);
     const record = window.__reading;
     record.probe.disconnect();
     const connected = record.element?.isConnected ?? false;
     return {
       move: connected ? record.element.getBoundingClientRect().top - record.top : null,
       painted: record.painted,
       grew: thread.scrollHeight - record.height,
       scrolled: thread.scrollTop - record.scrollTop,
       viewMoved: thread.getBoundingClientRect().top - record.viewTop,
       what: record.element ? record.element.tagName.toLowerCase() + "." + record.element.className : null,
     };`,
    [scroller],
  );
}

/**
 * Waits until the messages of `scroller` have come in: a thread just opened slides its messages in (`vn-msg-in`), a
 * move of its own that the reader meets before reading.
 */
function untilCameIn(app, scroller) {
  return app.executeAsync(
    `const [selector, done] = arguments;
     const thread = document.querySelector(selector);
     const coming = thread
       .getAnimations({ subtree: true })
       .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity);
     Promise.all(coming.map((animation) => animation.finished.catch(() => undefined))).then(() => done(coming.length));`,
    [scroller],
  );
}

/**
 * Reads `scroller` upwards from where it stands to its top (or for `maxStops` stops). Per stop: the scroll position,
 * how long its typesetting went on, the move of the element at the view's centre once still (null when it is gone),
 * the most it lay off its place in a painted frame, and how much the thread's height changed. `atStop` runs at each
 * stop once it is still.
 */
export async function readUpwards(
  app,
  { scroller = ".vn-thread", fraction = 0.85, perFrame = 120, stillMs = 500, maxStops = Infinity, atStop } = {},
) {
  await untilCameIn(app, scroller);
  const stops = [];
  for (let stop = 0; stop < maxStops; stop++) {
    const { top, found } = await scrollUpAndWatch(app, scroller, { fraction, perFrame });
    if (!found) throw new Error(`no text at the view's centre at ${top} px`);
    const settleMs = await untilStill(app, scroller, stillMs);
    const move = await readMove(app, scroller);
    stops.push({ top, settleMs, ...move });
    if (atStop) await atStop(stop);
    if (top === 0) break;
    // A reader's pause is longer; this one only lets the driver's calls settle.
    await sleep(20);
  }
  return stops;
}

/** The stops whose text moved by more than `limit` px, worded for an assertion's message. */
export function movedStops(stops, limit) {
  return stops
    .filter((stop) => stop.move === null || Math.abs(stop.move) > limit || stop.painted > limit)
    .map(
      (stop) =>
        `at ${stop.top} px: ${stop.what} moved ${stop.move} (in a frame ${stop.painted}); the thread grew ` +
        `${stop.grew}, scrolled ${stop.scrolled}, its view moved ${stop.viewMoved}`,
    );
}
