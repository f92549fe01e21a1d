// Dictation audio for the service: 16 kHz mono, 16-bit PCM in a WAV file.

export const targetRate = 16_000;

/** Joins the captured blocks in order. */
export function joinBlocks(blocks: readonly Float32Array[]): Float32Array {
  let length = 0;
  for (const block of blocks) length += block.length;
  const joined = new Float32Array(length);
  let offset = 0;
  for (const block of blocks) {
    joined.set(block, offset);
    offset += block.length;
  }
  return joined;
}

/**
 * Linear interpolation to 16 kHz: output sample k lies between input samples floor(k × ratio) and the next, the
 * last one repeated at the end. Also serves rates below 16 kHz, where it stretches instead of thinning.
 */
export function resampleTo16k(samples: Float32Array, sampleRate: number): Float32Array {
  if (sampleRate === targetRate || samples.length === 0) return samples;
  const ratio = sampleRate / targetRate;
  const length = Math.floor(samples.length / ratio);
  const out = new Float32Array(length);
  const last = samples.length - 1;
  for (let k = 0; k < length; k++) {
    const position = k * ratio;
    const index = Math.floor(position);
    const a = samples[Math.min(index, last)] ?? 0;
    const b = samples[Math.min(index + 1, last)] ?? a;
    out[k] = a + (b - a) * (position - index);
  }
  return out;
}

function writeAscii(view: DataView, offset: number, text: string): void {
  for (let i = 0; i < text.length; i++) view.setUint8(offset + i, text.charCodeAt(i));
}

/** A 44-byte PCM header at 16 kHz, then each sample clamped and scaled to a little-endian 16-bit integer. */
export function encodeWav(samples: Float32Array): Blob {
  const dataSize = samples.length * 2;
  const buffer = new ArrayBuffer(44 + dataSize);
  const view = new DataView(buffer);
  writeAscii(view, 0, "RIFF");
  view.setUint32(4, 36 + dataSize, true);
  writeAscii(view, 8, "WAVE");
  writeAscii(view, 12, "fmt ");
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, targetRate, true);
  view.setUint32(28, targetRate * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  writeAscii(view, 36, "data");
  view.setUint32(40, dataSize, true);
  for (let i = 0; i < samples.length; i++) {
    const sample = Math.max(-1, Math.min(1, samples[i] ?? 0));
    // Math.trunc cuts towards zero, as the format's reference encoder does.
    view.setInt16(44 + i * 2, Math.trunc(sample < 0 ? sample * 32768 : sample * 32767), true);
  }
  return new Blob([buffer], { type: "audio/wav" });
}
