import { describe, expect, it } from "vitest";
import { encodeWav, joinBlocks, resampleTo16k } from "./wav";

// jsdom's Blob has no arrayBuffer(); its FileReader reads it.
function bytes(blob: Blob): Promise<DataView> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new DataView(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

const ascii = (view: DataView, offset: number, length: number) =>
  String.fromCharCode(...Array.from({ length }, (_, i) => view.getUint8(offset + i)));

describe("dictation audio", () => {
  it("turns a second at 48 kHz into 16,000 samples and a WAV file of 32,044 bytes", async () => {
    const second = new Float32Array(48_000).map((_, i) => Math.sin(i / 10) / 2);
    const samples = resampleTo16k(second, 48_000);
    expect(samples.length).toBe(16_000);
    const wav = encodeWav(samples);
    expect(wav.size).toBe(32_044);
    expect(wav.type).toBe("audio/wav");
    const view = await bytes(wav);
    expect(ascii(view, 0, 4)).toBe("RIFF");
    expect(view.getUint32(4, true)).toBe(36 + 32_000);
    expect(ascii(view, 8, 8)).toBe("WAVEfmt ");
    expect([view.getUint32(16, true), view.getUint16(20, true), view.getUint16(22, true)]).toEqual([16, 1, 1]);
    expect([
      view.getUint32(24, true),
      view.getUint32(28, true),
      view.getUint16(32, true),
      view.getUint16(34, true),
    ]).toEqual([16_000, 32_000, 2, 16]);
    expect(ascii(view, 36, 4)).toBe("data");
    expect(view.getUint32(40, true)).toBe(32_000);
  });

  it("interpolates between neighbours and repeats the last sample at the end", () => {
    // 24 kHz → 16 kHz: ratio 1.5, so output k reads input 1.5k.
    const out = resampleTo16k(Float32Array.from([0, 1, 2, 3, 4, 5]), 24_000);
    expect(Array.from(out)).toEqual([0, 1.5, 3, 4.5]);
    // 8 kHz stretches: ratio .5, the last input sample repeated.
    expect(Array.from(resampleTo16k(Float32Array.from([0, 1]), 8_000))).toEqual([0, 0.5, 1, 1]);
  });

  it("keeps 16 kHz input as it is", () => {
    const input = Float32Array.from([0.1, 0.2]);
    expect(resampleTo16k(input, 16_000)).toBe(input);
  });

  it.each([
    [1, 32767],
    [2, 32767],
    [-1, -32768],
    [-3, -32768],
    [0.5, 16383],
    [-0.5, -16384],
    [-0.00001, 0],
  ])("writes the sample %d as %d", async (sample, expected) => {
    const view = await bytes(encodeWav(Float32Array.from([sample])));
    expect(view.getInt16(44, true)).toBe(expected);
  });

  it("joins blocks in their order", () => {
    expect(Array.from(joinBlocks([Float32Array.from([1, 2]), Float32Array.from([3])]))).toEqual([1, 2, 3]);
  });
});
