import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ErroDoServidor } from "../../foundation";
import { useVoiceCapture, type VoiceClient } from "./useVoiceCapture";
import type { CaptureBlock, OpenCapture } from "./voiceCapture";

/** A capture the test feeds by hand, at the given sample rate. */
function fakeCapture(sampleRate: number) {
  let feed: (block: CaptureBlock) => void = () => undefined;
  const close = vi.fn();
  const open: OpenCapture = async (onBlock) => {
    feed = onBlock;
    return { sampleRate, close };
  };
  return {
    open,
    close,
    push: (length: number, level = 0.2) => feed({ samples: new Float32Array(length).fill(0.1), level }),
  };
}

function client(answer: () => Promise<unknown>) {
  const transcribe = vi.fn<VoiceClient["transcribe"]>(answer);
  return { voice: { transcribe }, transcribe };
}

describe("useVoiceCapture", () => {
  it("records, sends 16 kHz WAV to the service and hands over the trimmed text", async () => {
    const capture = fakeCapture(48_000);
    const { voice, transcribe } = client(async () => ({ text: "  bom dia  " }));
    const onText = vi.fn();
    const { result } = renderHook(() => useVoiceCapture(voice, onText, capture.open));

    await act(() => result.current.start());
    expect(result.current.state).toBe("recording");
    act(() => capture.push(4_800, 0.3));
    expect(result.current.level).toBe(0.3);

    await act(() => result.current.stop());
    expect(capture.close).toHaveBeenCalledTimes(1);
    const [audio, options] = transcribe.mock.calls[0]!;
    // 4,800 samples at 48 kHz are 1,600 at 16 kHz: 3,200 bytes after the 44-byte header.
    expect(audio.size).toBe(44 + 3_200);
    expect(options).toEqual({ language: "pt-PT" });
    expect(onText).toHaveBeenCalledWith("bom dia");
    expect(result.current).toMatchObject({ state: "idle", level: 0, error: null });
  });

  it("sends nothing for a recording that never filled one block", async () => {
    const capture = fakeCapture(48_000);
    const { voice, transcribe } = client(async () => ({ text: "x" }));
    const { result } = renderHook(() => useVoiceCapture(voice, vi.fn(), capture.open));
    await act(() => result.current.start());
    await act(() => result.current.stop());
    expect(transcribe).not.toHaveBeenCalled();
    expect(capture.close).toHaveBeenCalled();
    expect(result.current.state).toBe("idle");
  });

  it.each<[string, unknown, string]>([
    ["the service's message", new ErroDoServidor("Áudio demasiado longo.", 413), "Áudio demasiado longo."],
    ["its own text for a lost connection", new TypeError("Failed to fetch"), "a transcrição falhou"],
    ["its own text for an error without message", new Error(""), "a transcrição falhou"],
  ])("reports a failed transcription with %s", async (_name, failure, shown) => {
    const capture = fakeCapture(16_000);
    const { voice } = client(async () => Promise.reject(failure));
    const onText = vi.fn();
    const { result } = renderHook(() => useVoiceCapture(voice, onText, capture.open));
    await act(() => result.current.start());
    act(() => capture.push(2_048));
    await act(() => result.current.stop());
    expect(result.current).toMatchObject({ state: "idle", error: shown });
    expect(onText).not.toHaveBeenCalled();
  });

  it("drops a transcription that answers after a cancel", async () => {
    const capture = fakeCapture(16_000);
    let answer!: (value: unknown) => void;
    const { voice } = client(() => new Promise((resolve) => (answer = resolve)));
    const onText = vi.fn();
    const { result } = renderHook(() => useVoiceCapture(voice, onText, capture.open));
    await act(() => result.current.start());
    act(() => capture.push(2_048));
    let stopping!: Promise<void>;
    act(() => {
      stopping = result.current.stop();
    });
    expect(result.current.state).toBe("transcribing");
    act(() => result.current.cancel());
    await act(async () => {
      answer({ text: "tarde demais" });
      await stopping;
    });
    expect(onText).not.toHaveBeenCalled();
    expect(result.current.state).toBe("idle");
  });

  it("closes a capture that opens after the recording was cancelled", async () => {
    const close = vi.fn();
    let opened!: () => void;
    const open: OpenCapture = () => new Promise((resolve) => (opened = () => resolve({ sampleRate: 48_000, close })));
    const { result } = renderHook(() => useVoiceCapture(undefined, vi.fn(), open));
    let starting!: Promise<void>;
    act(() => {
      starting = result.current.start();
    });
    act(() => result.current.cancel());
    await act(async () => {
      opened();
      await starting;
    });
    expect(close).toHaveBeenCalled();
    expect(result.current.state).toBe("idle");
  });
});
