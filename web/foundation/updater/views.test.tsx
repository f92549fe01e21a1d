import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AvisoDeAtualizacao } from "./AvisoDeAtualizacao";
import { BotaoAtualizar } from "./BotaoAtualizar";
import { criarGestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import type { AtualizacaoEncontrada, ProgressoDaAtualizacao } from "./EstadoDaAtualizacao";
import { SecaoDeAtualizacoes } from "./SecaoDeAtualizacoes";

/** A manager over a backend that the test answers: `answer` is what the next checks find. */
function harness({ ativo = true } = {}) {
  let answer: AtualizacaoEncontrada | null | Error = null;
  let progress: ((message: ProgressoDaAtualizacao) => void) | undefined;
  let finish: { resolve: () => void; reject: (reason: unknown) => void } | undefined;
  const procurar = vi.fn(async () => {
    if (answer instanceof Error) throw answer;
    return answer;
  });
  const reiniciar = vi.fn(async () => undefined);
  const gestor = criarGestorDeAtualizacoes("0.5.8", { ativo: () => ativo, procurar, reiniciar });
  const offer = (version: string) => {
    answer = {
      version,
      downloadAndInstall(onProgress) {
        progress = onProgress;
        return new Promise<void>((resolve, reject) => (finish = { resolve, reject }));
      },
    };
  };
  return {
    gestor,
    procurar,
    reiniciar,
    offer,
    nothing: () => (answer = null),
    failChecks: () => (answer = new Error("offline")),
    progress: (message: ProgressoDaAtualizacao) => act(() => progress?.(message)),
    finish: () => act(async () => finish?.resolve()),
    failInstall: () => act(async () => finish?.reject(new Error("disk full"))),
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

async function flush() {
  await act(async () => undefined);
}

describe("BotaoAtualizar", () => {
  it("shows by phase: the offer, the progress and the restart", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<BotaoAtualizar gestor={h.gestor} />);
    expect(document.querySelector(".vn-botao-atualizar")).toBeNull();
    await act(() => h.gestor.verificar({ silenciosa: true }));
    const offer = screen.getByRole("button", { name: "Atualizar" });
    expect(offer.getAttribute("title")).toBe("VadiVari 0.6.0 está disponível");

    fireEvent.click(offer);
    await flush();
    const busy = screen.getByRole("status");
    expect(busy.className).toBe("vn-botao-atualizar is-ocupado");
    expect(busy.textContent).toBe("A descarregar…");
    h.progress({ tipo: "inicio", total: 200 });
    h.progress({ tipo: "parte", tamanho: 50 });
    expect(busy.textContent).toBe("25 %");
    h.progress({ tipo: "fim" });
    expect(screen.getByRole("status").textContent).toBe("A instalar…");
    await h.finish();

    const restart = screen.getByRole("button", { name: "Reiniciar para atualizar" });
    expect(restart.getAttribute("title")).toBe("A versão 0.6.0 está instalada");
    fireEvent.click(restart);
    await flush();
    expect(h.reiniciar).toHaveBeenCalledTimes(1);
  });

  it("shows nothing while an error stands", async () => {
    const h = harness();
    h.failChecks();
    render(<BotaoAtualizar gestor={h.gestor} />);
    await act(() => h.gestor.verificar());
    expect(h.gestor.estado().fase).toBe("erro");
    expect(document.querySelector(".vn-botao-atualizar")).toBeNull();
  });

  it("checks silently every interval and on return after ten minutes, never at start-up", async () => {
    const h = harness();
    render(<BotaoAtualizar gestor={h.gestor} intervaloMs={1_800_000} />);
    expect(h.procurar).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1_800_000));
    expect(h.procurar).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(600_000));
    act(() => void window.dispatchEvent(new Event("focus")));
    expect(h.procurar).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(h.procurar).toHaveBeenCalledTimes(2);
    // That check resets the clock: the timer's next turn is still due, a focus right now is not.
    act(() => void window.dispatchEvent(new Event("focus")));
    expect(h.procurar).toHaveBeenCalledTimes(2);
  });

  it("drops its timer and listeners when it goes away, and outside the shell never checks", async () => {
    const h = harness();
    const { unmount } = render(<BotaoAtualizar gestor={h.gestor} intervaloMs={1000} />);
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(700_000));
    act(() => void window.dispatchEvent(new Event("focus")));
    expect(h.procurar).not.toHaveBeenCalled();

    const outside = harness({ ativo: false });
    const view = render(<BotaoAtualizar gestor={outside.gestor} intervaloMs={1000} />);
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(outside.procurar).not.toHaveBeenCalled();
    expect(view.container.innerHTML).toBe("");
  });
});

describe("AvisoDeAtualizacao", () => {
  it("checks once, five seconds after it mounts, and offers the update", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<AvisoDeAtualizacao gestor={h.gestor} />);
    await act(() => vi.advanceTimersByTimeAsync(4999));
    expect(h.procurar).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(h.procurar).toHaveBeenCalledTimes(1);
    const notice = document.querySelector(".vn-atualizacao")!;
    expect(notice.getAttribute("role")).toBe("status");
    expect(notice.textContent).toContain("Nova versão disponível");
    expect(notice.textContent).toContain("VadiVari 0.6.0");
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(h.procurar).toHaveBeenCalledTimes(1);
  });

  it("follows an installation it was asked for, down to a failure it shows until closed", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<AvisoDeAtualizacao gestor={h.gestor} atrasoMs={0} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.click(screen.getByRole("button", { name: "Atualizar" }));
    await flush();
    h.progress({ tipo: "inicio", total: 100 });
    h.progress({ tipo: "parte", tamanho: 40 });
    expect(document.querySelector(".vn-atualizacao strong")!.textContent).toBe("A descarregar a versão 0.6.0… 40 %");
    expect(document.querySelector(".vn-atualizacao-roda")).not.toBeNull();
    await h.failInstall();
    expect(screen.getByText("Não foi possível instalar a atualização. Tenta novamente mais tarde.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(document.querySelector(".vn-atualizacao")).toBeNull();
  });

  it("offers the restart once installed, and 'Mais tarde' closes it", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<AvisoDeAtualizacao gestor={h.gestor} atrasoMs={0} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.click(screen.getByRole("button", { name: "Atualizar" }));
    await flush();
    await h.finish();
    expect(document.querySelector(".vn-atualizacao")!.textContent).toContain("Versão 0.6.0 instalada");
    fireEvent.click(screen.getByRole("button", { name: "Reiniciar agora" }));
    await flush();
    expect(h.reiniciar).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "Mais tarde" }));
    expect(document.querySelector(".vn-atualizacao")).toBeNull();
  });

  it("after 'Agora não' never comes back, even when the update is installed from the title bar", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<AvisoDeAtualizacao gestor={h.gestor} atrasoMs={0} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.click(screen.getByRole("button", { name: "Agora não" }));
    await act(async () => void h.gestor.instalar());
    await h.finish();
    expect(h.gestor.estado().fase).toBe("pronta");
    expect(document.querySelector(".vn-atualizacao")).toBeNull();
  });

  it("stays hidden when an installation started elsewhere fails, and for a failed visible check", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<AvisoDeAtualizacao gestor={h.gestor} atrasoMs={0} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    await act(async () => void h.gestor.instalar());
    await h.failInstall();
    expect(document.querySelector(".vn-atualizacao")).toBeNull();
    h.failChecks();
    await act(() => h.gestor.verificar());
    expect(document.querySelector(".vn-atualizacao")).toBeNull();
  });

  it("outside the shell renders nothing and runs no timer", async () => {
    const h = harness({ ativo: false });
    const { container } = render(<AvisoDeAtualizacao gestor={h.gestor} />);
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(h.procurar).not.toHaveBeenCalled();
    expect(container.innerHTML).toBe("");
  });
});

describe("SecaoDeAtualizacoes", () => {
  it("checks and installs from its button, and shows the download's progress", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<SecaoDeAtualizacoes gestor={h.gestor} onAbrirDescargas={vi.fn()} />);
    fireEvent.click(screen.getByRole("button", { name: "Consultar atualizações" }));
    await flush();
    expect(screen.getByRole("button", { name: "A atualizar…" })).toHaveProperty("disabled", true);
    h.progress({ tipo: "inicio", total: 400 });
    h.progress({ tipo: "parte", tamanho: 100 });
    const bar = screen.getByRole("progressbar", { name: "Progresso da atualização" });
    expect([bar.getAttribute("max"), bar.getAttribute("value")]).toEqual(["400", "100"]);
    expect(screen.getByRole("status").textContent).toBe("A descarregar a versão 0.6.0… 25 %");
    await h.finish();
    expect(screen.getByRole("status").textContent).toBe(
      "A versão 0.6.0 está instalada. Reinicia o VadiVari para a usar.",
    );
    fireEvent.click(screen.getByRole("button", { name: "Reiniciar agora" }));
    await flush();
    expect(h.reiniciar).toHaveBeenCalledTimes(1);
  });

  it("offers a version found by a silent check, and tells a failed check as an alert", async () => {
    const h = harness();
    h.offer("0.6.0");
    render(<SecaoDeAtualizacoes gestor={h.gestor} onAbrirDescargas={vi.fn()} />);
    await act(() => h.gestor.verificar({ silenciosa: true }));
    expect(screen.getByRole("button", { name: "Instalar a versão 0.6.0" })).toBeTruthy();
    h.failChecks();
    await act(() => h.gestor.verificar());
    expect(screen.getByRole("alert").textContent).toBe(
      "Não foi possível procurar atualizações. Verifica a ligação e tenta novamente.",
    );
    expect(screen.getByRole("button", { name: "Consultar atualizações" })).toHaveProperty("disabled", false);
  });

  it("is not busy during a silent check", async () => {
    const h = harness();
    render(<SecaoDeAtualizacoes gestor={h.gestor} onAbrirDescargas={vi.fn()} />);
    const check = act(() => h.gestor.verificar({ silenciosa: true }));
    expect(screen.getByRole("button", { name: "Consultar atualizações" })).toHaveProperty("disabled", false);
    expect(screen.queryByRole("status")).toBeNull();
    await check;
  });

  it("outside the shell opens the downloads page", () => {
    const h = harness({ ativo: false });
    const abrir = vi.fn();
    render(<SecaoDeAtualizacoes gestor={h.gestor} onAbrirDescargas={abrir} />);
    fireEvent.click(screen.getByRole("button", { name: "Consultar atualizações" }));
    expect(abrir).toHaveBeenCalledTimes(1);
    expect(h.procurar).not.toHaveBeenCalled();
  });
});
