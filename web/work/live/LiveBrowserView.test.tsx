import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LiveCommand } from "../records";
import type { LiveApi } from "./liveApi";
import { LiveBrowserView } from "./LiveBrowserView";

const settle = () => act(async () => undefined);

class StatusError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

/** A live stream the test feeds message by message. */
function liveStream() {
  const waiting: ((value: IteratorResult<unknown>) => void)[] = [];
  const buffered: unknown[] = [];
  let failure: Error | null = null;
  const iterable: AsyncIterable<unknown> = {
    [Symbol.asyncIterator]: () => ({
      next: () => {
        if (failure) return Promise.reject(failure);
        const item = buffered.shift();
        if (item !== undefined) return Promise.resolve({ value: item, done: false });
        return new Promise((resolve) => waiting.push(resolve));
      },
    }),
  };
  return {
    iterable,
    push: async (message: unknown) => {
      const resolve = waiting.shift();
      if (resolve) resolve({ value: message, done: false });
      else buffered.push(message);
      await settle();
    },
    fail: (error: Error) => {
      failure = error;
    },
  };
}

function fakeLive(stream = liveStream()) {
  const commands: LiveCommand[] = [];
  const api: LiveApi = {
    connect: vi.fn(() => stream.iterable),
    command: vi.fn(async (_taskId: string, body: LiveCommand) => {
      commands.push(body);
      if (body.tipo === "assumir") return { estado: { controlador: "utilizador", ate: Date.now() + 75_000 } };
      return {};
    }),
  };
  return { api, commands, stream };
}

const frame = { t: "frame", jpeg: "AAAA", w: 1280, h: 800, vw: 1280, vh: 800, tapado: true };

function placeImage(img: HTMLElement) {
  img.getBoundingClientRect = () => ({
    left: 0,
    top: 0,
    width: 640,
    height: 400,
    right: 640,
    bottom: 400,
    x: 0,
    y: 0,
    toJSON: () => ({}),
  });
  Object.defineProperty(img, "naturalWidth", { value: 1280 });
  Object.defineProperty(img, "naturalHeight", { value: 800 });
}

afterEach(() => vi.useRealTimers());

async function takeOver() {
  const live = fakeLive();
  render(<LiveBrowserView taskId="t1" api={live.api} />);
  await live.stream.push({ t: "estado", estado: { controlador: "agente" } });
  await live.stream.push(frame);
  fireEvent.click(screen.getByRole("button", { name: "Assumir o controlo" }));
  await settle();
  const image = screen.getByRole("img", { name: "Browser da tarefa ao vivo. Estás a controlar." });
  placeImage(image);
  return { ...live, image };
}

describe("LiveBrowserView", () => {
  it("shows frames and the controller, and takes over on request", async () => {
    const live = fakeLive();
    render(<LiveBrowserView taskId="t1" api={live.api} />);
    expect(screen.getByRole("status").textContent).toBe("A ligar…");
    expect(screen.getByText("À espera da primeira imagem…")).toBeTruthy();
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Assumir o controlo" }).disabled).toBe(true);
    await live.stream.push({ t: "estado", estado: { controlador: "agente", pedido: { motivo: "Iniciar sessão" } } });
    await live.stream.push(frame);
    expect(screen.getAllByRole("status")[0]?.textContent).toBe("Ao vivo · O agente está a controlar");
    expect(screen.getByRole("alert").textContent).toBe("O agente pede-te que assumas o controlo: Iniciar sessão");
    expect(screen.getByText("Campos sensíveis tapados")).toBeTruthy();
    const take = screen.getByRole("button", { name: "Assumir o controlo" });
    expect(take.className).toBe("is-primary");
    fireEvent.click(take);
    await settle();
    expect(live.commands).toEqual([{ tipo: "assumir" }]);
    expect(screen.getByText("Estás a controlar · 1:15")).toBeTruthy();
    expect(document.activeElement?.getAttribute("aria-label")).toMatch(/^Teclado do browser da tarefa/);
  });

  it("sends a click at the frame's centre and nothing for a press off the frame", async () => {
    const { image, commands } = await takeOver();
    fireEvent.mouseDown(image, { clientX: 320, clientY: 200, button: 0, detail: 2 });
    fireEvent.mouseUp(image, { clientX: 700, clientY: 200, button: 0 });
    await settle();
    expect(commands.slice(1)).toEqual([
      { tipo: "entrada", eventos: [{ t: "rato", acao: "premir", x: 0.5, y: 0.5, botao: "esquerdo", cliques: 2 }] },
    ]);
  });

  it("sends keys and pasted text, but not Ctrl+C, and Shift+Esc leaves the keyboard", async () => {
    const { commands } = await takeOver();
    const keyboard = screen.getByLabelText(/^Teclado do browser da tarefa/);
    fireEvent.keyDown(keyboard, { key: "c", ctrlKey: true });
    fireEvent.keyDown(keyboard, { key: "a", ctrlKey: true });
    fireEvent.keyDown(keyboard, { key: "é" });
    fireEvent.paste(keyboard, { clipboardData: { getData: () => "x".repeat(9000) } });
    await settle();
    await settle();
    const sent = commands.slice(1).flatMap((command) => (command.tipo === "entrada" ? command.eventos : []));
    expect(sent[0]).toEqual({ t: "tecla", tecla: "a", mods: { ctrl: true, meta: false, shift: false } });
    expect(sent.slice(1).map((input) => input.t)).toEqual(["texto", "texto", "texto", "texto"]);
    fireEvent.keyDown(keyboard, { key: "Escape", shiftKey: true });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Devolver ao agente" }));
  });

  it("authorises a new site and keeps a sign-in when offered", async () => {
    const live = fakeLive();
    render(<LiveBrowserView taskId="t1" api={live.api} />);
    await live.stream.push({
      t: "estado",
      estado: { controlador: "utilizador", sitePendente: { origem: "https://banco.pt:8443" } },
    });
    const dialog = screen.getByRole("alertdialog", { name: "Autorizar um site novo" });
    expect(dialog.textContent).toContain("banco.pt:8443 não está autorizado nesta tarefa.");
    fireEvent.click(screen.getByRole("button", { name: "Autorizar e abrir" }));
    await settle();
    await live.stream.push({ t: "estado", estado: { controlador: "agente", sessaoOferecida: ["https://loja.pt"] } });
    fireEvent.click(screen.getByRole("button", { name: "Manter sessão iniciada" }));
    await settle();
    expect(live.commands).toEqual([
      { tipo: "autorizar-site", origem: "https://banco.pt:8443", aceitar: true },
      { tipo: "guardar-sessao", origem: "https://loja.pt", guardar: true },
    ]);
    expect(screen.getByText("Sessão de loja.pt guardada.")).toBeTruthy();
  });

  it("ends on a 404 with its message and does not retry", async () => {
    const live = fakeLive();
    live.stream.fail(new StatusError("", 404));
    render(<LiveBrowserView taskId="t1" api={live.api} fallbackImage="BBBB" />);
    await settle();
    expect(screen.getByRole("status").textContent).toBe("Sessão do browser terminada");
    expect(screen.getByRole("alert").textContent).toBe("Sem acesso a este browser.");
    expect(
      screen.getByRole("img", { name: "Última captura do browser da tarefa (campos sensíveis tapados)" }),
    ).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Assumir o controlo" })).toBeNull();
    expect(live.api.connect).toHaveBeenCalledTimes(1);
  });

  it("clears the control state at the end of the session", async () => {
    const live = fakeLive();
    const onStateChange = vi.fn();
    render(<LiveBrowserView taskId="t1" api={live.api} onStateChange={onStateChange} />);
    await live.stream.push({ t: "estado", estado: { controlador: "agente" } });
    await live.stream.push({ t: "fim" });
    expect(onStateChange).toHaveBeenLastCalledWith(null);
    expect(screen.getByText("A sessão do browser terminou.")).toBeTruthy();
  });

  it("shows a 0x0 frame without its size", async () => {
    const live = fakeLive();
    render(<LiveBrowserView taskId="t1" api={live.api} />);
    await live.stream.push({ t: "frame", jpeg: "AA", w: 0, h: 0 });
    const image = screen.getByRole("img");
    expect(image.hasAttribute("width")).toBe(false);
  });
});
