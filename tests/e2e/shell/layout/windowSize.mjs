// The window of the running program sized for a layout test, and what it draws brought to rest before it is
// measured.

/**
 * Sizes the window so that the page itself is `width` × `height` (the window's resize edges may lie around it),
 * and answers two frames after the page has followed, when the title bar has chosen its measures.
 */
export async function sizePage(app, { width, height }) {
  let request = { width, height };
  for (let attempt = 1; ; attempt++) {
    await app.setWindowRect(request);
    const inner = await app.executeAsync(
      `const [width, height, done] = arguments;
       const start = performance.now();
       const look = () => {
         if ((innerWidth === width && innerHeight === height) || performance.now() - start > 3000) {
           requestAnimationFrame(() => requestAnimationFrame(() => done({ width: innerWidth, height: innerHeight })));
         } else {
           requestAnimationFrame(look);
         }
       };
       look();`,
      [width, height],
    );
    if (inner.width === width && inner.height === height) return;
    if (attempt === 5)
      throw new Error(`asked for a page of ${width} × ${height}, got ${inner.width} × ${inner.height}`);
    request = { width: request.width + width - inner.width, height: request.height + height - inner.height };
  }
}

/** Ends transitions and animations (pausing endless ones), so that what is measured is at rest. */
export const settle = (app) =>
  app.execute(`
    for (const animation of document.getAnimations()) {
      if (animation.effect?.getComputedTiming().iterations === Infinity) animation.pause();
      else animation.finish();
    }
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));`);
