// Test builds only: tells a benchmark harness when the page has painted what it waits for. This file is one
// function expression; the shell appends the call with the CSS selector of what to wait for. Once an element
// matches, two animation frames later (the frame that shows it has been drawn), it posts the page's clock to the
// vvPaintProbe message handler. The bare WebKitGTK floor and Chromium in bench/shell/ run this same file.
(function paintProbe(selector) {
  "use strict";
  let seen = false;
  function report() {
    requestAnimationFrame(() =>
      requestAnimationFrame(() => window.webkit.messageHandlers.vvPaintProbe.postMessage(performance.now())),
    );
  }
  function look() {
    if (seen || !document.querySelector(selector)) {
      return;
    }
    seen = true;
    observer.disconnect();
    report();
  }
  const observer = new MutationObserver(look);
  observer.observe(document, { childList: true, subtree: true });
  look();
})
