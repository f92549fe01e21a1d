// The page side of the native bridge, injected at document start into the top frame of app windows. This file is
// one function expression; the shell appends the call with {handler, key}: the script message handler's name, and
// the key that marks messages from this frame's bridge (a frame of another origin can reach the handler, but not
// this closure).
//
// It defines the frozen window.__VADIVARI_NATIVE__ with invoke, listen and channel. Every call settles exactly once:
// resolved with the command's value (null when none) or rejected with a plain string.
(function installBridge(config) {
  "use strict";
  if (window.__VADIVARI_NATIVE__) {
    return;
  }
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers && handlers[config.handler];
  if (!port || typeof port.postMessage !== "function") {
    return;
  }
  // Captured before any page script runs, so the page cannot swap them underneath the bridge.
  const postMessage = port.postMessage.bind(port);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const fromCharCode = String.fromCharCode;
  const toBase64 = window.btoa.bind(window);
  const freeze = Object.freeze;
  const resolved = Promise.resolve.bind(Promise);
  const rejected = Promise.reject.bind(Promise);
  const then = Promise.prototype.then;

  const invalidPayload = "invalid IPC payload";
  const invalidReply = "invalid IPC reply";

  function errorText(failure) {
    return String(failure && failure.message ? failure.message : failure);
  }

  // The reply's envelope to the call's value, or a throw of the plain string the call rejects with.
  function settle(replyText) {
    let envelope;
    try {
      envelope = parse(replyText);
    } catch {
      throw invalidReply;
    }
    if (envelope && envelope.ok === true) {
      return envelope.value === undefined ? null : envelope.value;
    }
    throw envelope && typeof envelope.error === "string" ? envelope.error : invalidReply;
  }

  function failed(failure) {
    throw errorText(failure);
  }

  // One promise chained onto the handler's own, with handlers shared by every call: a call allocates little,
  // so a stream of calls does not keep the page's collector busy.
  function send(message) {
    let text;
    try {
      text = stringify(message);
    } catch {
      // A cycle or a BigInt: the same answer the shell gives a message it cannot read.
      return rejected(invalidPayload);
    }
    let pending;
    try {
      pending = postMessage(text);
    } catch (e) {
      return rejected(errorText(e));
    }
    return then.call(resolved(pending), settle, failed);
  }

  function bytesOf(value) {
    if (value instanceof Uint8Array) {
      return value;
    }
    if (value instanceof ArrayBuffer) {
      return new Uint8Array(value);
    }
    if (ArrayBuffer.isView(value)) {
      return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    }
    return null;
  }

  function base64(bytes) {
    let binary = "";
    const step = 0x8000;
    for (let i = 0; i < bytes.length; i += step) {
      binary += fromCharCode.apply(null, bytes.subarray(i, i + step));
    }
    return toBase64(binary);
  }

  function invoke(cmd, args, options) {
    const message = { key: config.key, kind: "invoke", cmd: String(cmd) };
    const bytes = bytesOf(args);
    if (bytes) {
      message.bytes = base64(bytes);
      message.headers = (options && options.headers) || {};
    } else {
      message.args = args === undefined ? {} : args;
    }
    return send(message);
  }

  // event name -> Set of handlers; the native side hears only the first listen and the last unlisten.
  const listeners = new Map();
  let nextEventId = 1;

  function listen(event, handler) {
    const name = String(event);
    let set = listeners.get(name);
    if (!set) {
      set = new Set();
      listeners.set(name, set);
      send({ key: config.key, kind: "listen", event: name }).catch(() => {});
    }
    const entry = { handler, id: nextEventId++ };
    set.add(entry);
    return function unlisten() {
      const current = listeners.get(name);
      if (!current || !current.delete(entry)) {
        return;
      }
      if (current.size === 0) {
        listeners.delete(name);
        send({ key: config.key, kind: "unlisten", event: name }).catch(() => {});
      }
    };
  }

  // channel id -> {handler, next index, messages that came early}
  const channels = new Map();
  let nextChannelId = 1;

  function channel(handler) {
    const id = nextChannelId++;
    channels.set(id, { handler, next: 0, early: new Map() });
    return id;
  }

  function call(handler, value, extra) {
    try {
      handler(value, extra);
    } catch (e) {
      console.error(e);
    }
  }

  // Called by the shell, in delivery order.
  function dispatch(message) {
    if (message && typeof message.event === "string") {
      const set = listeners.get(message.event);
      if (!set) {
        return;
      }
      for (const entry of Array.from(set)) {
        call(entry.handler, { event: message.event, id: entry.id, payload: message.payload });
      }
      return;
    }
    if (message && typeof message.channel === "number") {
      const target = channels.get(message.channel);
      if (!target) {
        return;
      }
      target.early.set(message.index, message.message);
      while (target.early.has(target.next)) {
        const value = target.early.get(target.next);
        target.early.delete(target.next);
        target.next += 1;
        call(target.handler, value);
      }
    }
  }

  const bridge = { invoke, listen, channel };
  Object.defineProperty(bridge, "__dispatch", { value: dispatch, enumerable: false });
  Object.defineProperty(window, "__VADIVARI_NATIVE__", {
    value: freeze(bridge),
    writable: false,
    enumerable: false,
    configurable: false,
  });
})
