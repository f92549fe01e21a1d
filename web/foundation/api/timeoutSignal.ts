export const timeoutText = "O pedido demorou demasiado.";

/**
 * An abort signal that aborts after `ms` with a TimeoutError, or with the parent's reason when the parent is or
 * becomes aborted. The timer covers everything done with the signal, reading the answer's body included.
 */
export function timeoutSignal(ms: number, parent?: AbortSignal): AbortSignal {
  const controller = new AbortController();
  const signal = controller.signal;
  const onParentAbort = () => controller.abort(parent?.reason);
  const timer = setTimeout(() => controller.abort(new DOMException(timeoutText, "TimeoutError")), ms);
  signal.addEventListener(
    "abort",
    () => {
      clearTimeout(timer);
      parent?.removeEventListener("abort", onParentAbort);
    },
    { once: true },
  );
  if (parent?.aborted) {
    controller.abort(parent.reason);
  } else {
    parent?.addEventListener("abort", onParentAbort, { once: true });
  }
  return signal;
}
