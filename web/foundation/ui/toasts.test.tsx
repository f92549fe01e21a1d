import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { runOptimistic } from "./runOptimistic";
import { ToastViewport } from "./ToastViewport";
import { createToastQueue, currentToasts, dismissToast, toast } from "./toasts";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
  vi.useRealTimers();
});

describe("toast queue", () => {
  it("keeps an error for 6 seconds and an info for 3.5 seconds", () => {
    toast.error("Falhou.");
    toast.info("Copiado.");
    vi.advanceTimersByTime(3499);
    expect(currentToasts().map((entry) => entry.message)).toEqual(["Falhou.", "Copiado."]);
    vi.advanceTimersByTime(1);
    expect(currentToasts().map((entry) => entry.message)).toEqual(["Falhou."]);
    vi.advanceTimersByTime(2500);
    expect(currentToasts()).toEqual([]);
  });

  it("gives two toasts of the same text two entries with rising ids", () => {
    const first = toast.info("Igual.");
    const second = toast.info("Igual.");
    expect(second).toBe(first + 1);
    expect(currentToasts().filter((entry) => entry.message === "Igual.")).toHaveLength(2);
  });
});

describe("ToastViewport", () => {
  it("a reset empties the queue, stops its timers and numbers from 1 again", () => {
    const queue = createToastQueue();
    const heard = vi.fn();
    queue.subscribe(heard);
    queue.show("Falhou.", "error");
    queue.show("Copiado.", "info");
    queue.reset();
    expect(queue.current()).toEqual([]);
    vi.advanceTimersByTime(6000);
    expect(heard).toHaveBeenCalledTimes(2);
    expect(queue.show("De novo.", "info")).toBe(1);
    expect(heard).toHaveBeenCalledTimes(2);
  });

  it("renders nothing for an empty queue", () => {
    const { container } = render(<ToastViewport />);
    expect(container.innerHTML).toBe("");
  });

  it("shows a toast raised before it mounted, and every viewport gets the same list", () => {
    toast.error("Antes.");
    render(
      <>
        <ToastViewport />
        <ToastViewport />
      </>,
    );
    act(() => {
      toast.info("Depois.");
    });
    const regions = screen.getAllByRole("status");
    expect(regions).toHaveLength(2);
    for (const region of regions) {
      expect(region.getAttribute("aria-live")).toBe("polite");
      expect(
        Array.from(region.querySelectorAll(".vn-toast")).map((node) => [node.className, node.textContent]),
      ).toEqual([
        ["vn-toast vn-toast-error", "Antes.×"],
        ["vn-toast", "Depois.×"],
      ]);
    }
  });

  it("closes one toast with its button", () => {
    toast.info("Um.");
    toast.info("Dois.");
    render(<ToastViewport />);
    fireEvent.click(screen.getAllByRole("button", { name: "Fechar aviso" })[0]!);
    expect(screen.getByRole("status").textContent).toBe("Dois.×");
  });
});

describe("runOptimistic", () => {
  it("reverts, shows one error toast and writes one console line when the action fails", async () => {
    const revert = vi.fn();
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const failure = new Error("boom");
    await runOptimistic(revert, () => Promise.reject(failure), "Não foi possível apagar.");
    expect(revert).toHaveBeenCalledTimes(1);
    expect(currentToasts().map((entry) => [entry.tone, entry.message])).toEqual([
      ["error", "Não foi possível apagar."],
    ]);
    expect(log).toHaveBeenCalledWith("[toast] Não foi possível apagar.", failure);
  });

  it("leaves the change alone when the action succeeds", async () => {
    const revert = vi.fn();
    await runOptimistic(revert, () => Promise.resolve("ok"), "x");
    expect(revert).not.toHaveBeenCalled();
    expect(currentToasts()).toEqual([]);
  });

  it("treats an action that throws at once as a failure", async () => {
    const revert = vi.fn();
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await runOptimistic(
      revert,
      () => {
        throw new Error("sync");
      },
      "Falhou.",
    );
    expect(revert).toHaveBeenCalledTimes(1);
  });
});
