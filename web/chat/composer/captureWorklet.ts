// The audio worklet that hands the microphone's samples to the page. It is loaded from a blob URL, which the
// content security policy admits for scripts, so no extra asset or origin is needed.

export const captureProcessorName = "vorn-capture";

/** Posts {samples, level} once 2,048 or more samples are held; what is left when recording stops is dropped. */
export const captureWorkletSource = `
class VornCaptureProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.held = 0;
  }
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel && channel.length > 0) {
      this.blocks.push(new Float32Array(channel));
      this.held += channel.length;
    }
    if (this.held >= 2048) {
      const samples = new Float32Array(this.held);
      let offset = 0;
      for (const block of this.blocks) {
        samples.set(block, offset);
        offset += block.length;
      }
      let sum = 0;
      for (let i = 0; i < samples.length; i++) sum += samples[i] * samples[i];
      this.port.postMessage({ samples, level: Math.sqrt(sum / samples.length) }, [samples.buffer]);
      this.blocks = [];
      this.held = 0;
    }
    return true;
  }
}
registerProcessor("${captureProcessorName}", VornCaptureProcessor);
`;

let moduleUrl: string | null = null;

/** One object URL for the worklet per run of the application. */
export function captureWorkletUrl(): string {
  moduleUrl ??= URL.createObjectURL(new Blob([captureWorkletSource], { type: "text/javascript" }));
  return moduleUrl;
}
