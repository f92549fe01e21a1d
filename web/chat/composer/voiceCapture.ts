import { captureProcessorName, captureWorkletUrl } from "./captureWorklet";

/** One block of microphone samples as the worklet posts it, with its root mean square. */
export type CaptureBlock = { samples: Float32Array; level: number };

/** A running capture: its sample rate, and the teardown of the whole graph. */
export type Capture = { sampleRate: number; close: () => void };

export type OpenCapture = (onBlock: (block: CaptureBlock) => void) => Promise<Capture>;

function isCaptureBlock(value: unknown): value is CaptureBlock {
  if (typeof value !== "object" || value === null) return false;
  const block = value as { samples?: unknown; level?: unknown };
  return block.samples instanceof Float32Array && typeof block.level === "number";
}

/**
 * Opens the microphone (echo cancellation, noise suppression and gain control on, one channel) into the capture
 * worklet; the worklet feeds a silent gain so that the graph runs without sound. Whatever was opened is closed
 * again when a later step fails.
 */
export const openCapture: OpenCapture = async (onBlock) => {
  // Pages outside a secure context have no media devices.
  // eslint-disable-next-line @typescript-eslint/no-unnecessary-condition -- absent outside a secure context
  if (typeof navigator.mediaDevices?.getUserMedia !== "function" || typeof AudioContext !== "function") {
    // No message: the caller shows its own text.
    throw new Error();
  }
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true, channelCount: 1 },
  });
  let context: AudioContext | null = null;
  try {
    context = new AudioContext();
    await context.audioWorklet.addModule(captureWorkletUrl());
    const source = context.createMediaStreamSource(stream);
    const node = new AudioWorkletNode(context, captureProcessorName);
    const silence = context.createGain();
    silence.gain.value = 0;
    source.connect(node);
    node.connect(silence);
    silence.connect(context.destination);
    node.port.onmessage = (event: MessageEvent<unknown>) => {
      if (isCaptureBlock(event.data)) onBlock(event.data);
    };
    const running = context;
    // Created in a click, but an engine may still start the context suspended.
    running.resume().catch(() => undefined);
    return {
      sampleRate: running.sampleRate,
      close: () => {
        node.port.onmessage = null;
        node.port.close();
        source.disconnect();
        node.disconnect();
        silence.disconnect();
        for (const track of stream.getTracks()) track.stop();
        running.close().catch(() => undefined);
      },
    };
  } catch (error) {
    for (const track of stream.getTracks()) track.stop();
    context?.close().catch(() => undefined);
    throw error;
  }
};
