import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TransportContext, type ApiClient } from "../../foundation";
import { installVisibility, removeVisibility } from "../testing/pageVisibility";
import { WorkTaskView } from "./WorkTaskView";

const settle = async () => {
  for (let i = 0; i < 4; i++) await act(async () => undefined);
};
const advance = (ms: number) => act(async () => vi.advanceTimersByTimeAsync(ms));

const files = [
  { id: "f1", tarefa: "t1", nome: "grafico.png", mime: "image/png", url: "/api/work/files/f1" },
  {
    id: "f2",
    tarefa: "t1",
    nome: "relatorio.pdf",
    mime: "application/pdf",
    url: "/api/work/files/f2",
    previa: { pdf: "/api/work/files/f2/preview/pdf", paginas: ["/api/work/files/f2/preview/1"] },
  },
];

/** A running task of session s1 with two files, whose stream stays open and silent. */
function show() {
  let made = 0;
  URL.createObjectURL = vi.fn(() => `blob:u${++made}`);
  URL.revokeObjectURL = vi.fn();
  const work = {
    read: vi.fn(async () => ({ id: "t1", goal: "Fazer o relatório", status: "running", sessionId: "s1" })),
    session: vi.fn(async () => ({ sessao: { id: "s1", tarefa: "t1", estado: "running" }, eventos: [] })),
    events: vi.fn(() => ({ [Symbol.asyncIterator]: () => ({ next: () => new Promise<never>(() => undefined) }) })),
    files: vi.fn(async () => files),
    fileBlob: vi.fn(async (path: string) => new Blob([path])),
  };
  render(
    <TransportContext.Provider value={{ work } as unknown as ApiClient}>
      <WorkTaskView id="t1" fallback="A tarefa começou." />
    </TransportContext.Provider>,
  );
  return work;
}

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: false });
  installVisibility("visible");
});
afterEach(() => {
  vi.useRealTimers();
  removeVisibility();
});

describe("WorkTaskView files", () => {
  it("reads the file list, thumbnails and open preview once while polls and clock ticks change nothing", async () => {
    const work = show();
    await settle();
    fireEvent.click(screen.getAllByRole("button", { name: "Pré-visualizar relatorio.pdf" })[0]!);
    await settle();
    expect(screen.getByRole("img", { name: "Pré-visualização de relatorio.pdf, página 1" })).toBeTruthy();
    expect(work.files).toHaveBeenCalledTimes(1);
    // The gallery image, the document's thumbnail and its first page in the preview.
    expect(work.fileBlob).toHaveBeenCalledTimes(3);
    const reads = work.read.mock.calls.length;

    await advance(15_000);
    expect(work.read.mock.calls.length).toBeGreaterThan(reads + 2);
    expect(work.files).toHaveBeenCalledTimes(1);
    expect(work.fileBlob).toHaveBeenCalledTimes(3);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    expect(screen.getByRole("img", { name: "Pré-visualização de relatorio.pdf, página 1" })).toBeTruthy();
  });
});
