import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { BrowserThumb } from "./BrowserThumb";
import type { ReplayApi } from "./liveApi";
import { ReplayPanel } from "./ReplayPanel";
import { TaskViewer } from "./TaskViewer";

const settle = () => act(async () => undefined);

function replayApi(keyframes: unknown[], failing: number[] = []): ReplayApi & { keyframe: ReturnType<typeof vi.fn> } {
  return {
    keyframes: vi.fn(async () => keyframes as never),
    keyframe: vi.fn(async (_taskId: string, seq: number) => {
      if (failing.includes(seq)) throw new Error("gone");
      return new Blob([String(seq)], { type: "image/jpeg" });
    }),
  };
}

describe("ReplayPanel", () => {
  const frames = [
    { seq: 1, at: "2026-03-01T09:00:00", label: "Abrir" },
    { seq: 2, at: "2026-03-01T09:00:05", label: "Clicar" },
    { seq: 3, at: "2026-03-01T09:00:09", label: "Fim" },
  ];

  it("starts at the last key moment and steps back", async () => {
    const api = replayApi(frames, [2]);
    const onCarregado = vi.fn();
    render(<ReplayPanel taskId="t1" api={api} onCarregado={onCarregado} />);
    await settle();
    await settle();
    expect(onCarregado).toHaveBeenCalledWith(3);
    const image = await screen.findByRole("img", { name: "Passo 3 de 3: Fim" });
    expect(image.getAttribute("src")).toMatch(/^data:image\/jpeg;base64,/);
    expect(screen.getByText("Fim · 09:00:09 · 3/3")).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Passo seguinte" }).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Passo anterior" }));
    await settle();
    await settle();
    expect((await screen.findByRole("alert")).textContent).toBe("Esta imagem já não está disponível.");
    expect(screen.getByRole("slider").getAttribute("aria-valuetext")).toBe("Passo 2 de 3: Clicar");
  });

  it.each<[string, ReplayApi]>([
    ["no key moments", replayApi([])],
    ["a failed load", { keyframes: vi.fn(async () => Promise.reject(new Error("x"))), keyframe: vi.fn() }],
  ])("shows the last screenshot with %s", async (_name, api) => {
    render(<ReplayPanel taskId="t1" api={api} screenshot="CCCC" />);
    await settle();
    expect(screen.queryByRole("region", { name: "Replay da tarefa" })).toBeNull();
    expect(screen.getByRole("img", { name: "Última captura do browser VornWork" })).toBeTruthy();
  });
});

describe("BrowserThumb", () => {
  it.each<[Parameters<typeof BrowserThumb>[0]["estado"], string | null, string]>([
    ["ao-vivo", "AAAA", "Abrir o browser da tarefa em ecrã inteiro (ao vivo)"],
    ["precisa", null, "Abrir o browser da tarefa em ecrã inteiro (precisa de ti)"],
    ["terminada", "AAAA", "Ver o que o agente fez no browser, em ecrã inteiro"],
  ])("%s", (estado, screenshot, label) => {
    const onOpen = vi.fn();
    render(<BrowserThumb estado={estado} screenshot={screenshot} url="https://www.loja.pt/a/b" onOpen={onOpen} />);
    const button = screen.getByRole("button", { name: label });
    expect(button.getAttribute("data-estado")).toBe(estado);
    expect(button.className.includes("is-compact")).toBe(screenshot === null);
    fireEvent.click(button);
    expect(onOpen).toHaveBeenCalled();
  });
});

describe("TaskViewer", () => {
  it("focuses its close button, closes on Escape and gives the focus back", () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const onClose = vi.fn();
    const { unmount } = render(
      <TaskViewer titulo="Browser da tarefa" url="https://loja.pt" onClose={onClose}>
        <button type="button">Dentro</button>
      </TaskViewer>,
    );
    expect(screen.getByRole("dialog", { name: "Browser da tarefa" })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Fechar" }));
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(onClose).toHaveBeenCalled();
    unmount();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });
});
