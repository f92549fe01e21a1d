// Shared by the fixture pages: calls through the shell's bridge and reports to the test.
window.fixture = {
  call(cmd, args) {
    return window.__VADIVARI_NATIVE__.invoke(cmd, args);
  },
  report(value) {
    return window.__VADIVARI_NATIVE__.invoke("fixture_report", value);
  },
  // What a call settled to, as data: {ok: value} or {err: reason}.
  settle(promise) {
    return promise.then(
      (value) => ({ ok: value === undefined ? null : value }),
      (reason) => ({ err: reason }),
    );
  },
};
