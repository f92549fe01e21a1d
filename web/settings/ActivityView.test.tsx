import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { compactNumber, fullNumber } from "./activityModel";
import { ActivityView } from "./ActivityView";

// The page renders slowly in jsdom on a busy machine; the default five seconds are too few there.
const slow = { timeout: 20_000 };

/** Consecutive days from 2025-01-01 whose output tokens are the given totals. */
function days(totals: number[]) {
  return totals.map((total, index) => ({
    date: new Date(Date.UTC(2025, 0, 1 + index, 12)).toISOString().slice(0, 10),
    inputTokens: 0,
    outputTokens: total,
    requests: index,
  }));
}

function answer(patch: Record<string, unknown> = {}) {
  return {
    name: "Ana Teste",
    totals: { tokens: 15300, conversations: 12345, requests: 98, inputTokens: 1200000, outputTokens: 999 },
    peakDayTokens: 4321,
    currentStreak: 3,
    longestStreak: 11,
    activeDays: 2,
    days: days([0, 10, 40, 0, 0, 0, 0, 5, 0, 100]),
    models: [
      { name: "Vorn Zell 3", tokens: 9000, requests: 1234 },
      { name: "Tiska mini", tokens: 15300, requests: 7 },
      { name: "Orvan", tokens: 2, requests: 1 },
    ],
    timeZone: "Europe/Lisbon",
    ...patch,
  };
}

async function settle() {
  for (let i = 0; i < 5; i++) await act(() => Promise.resolve());
}

async function show(load: () => Promise<unknown> = () => Promise.resolve(answer()), onExport?: (r: unknown) => void) {
  const props = { load, onBack: vi.fn(), onEdit: vi.fn(), onExport };
  const view = render(<ActivityView {...props} />);
  await settle();
  return { ...view, ...props };
}

const dayButtons = () => within(screen.getByRole("group", { name: "Calendário de atividade" })).getAllByRole("button");
const note = () => document.querySelector(".vn-profile-chart-note")?.textContent;

describe("ActivityView loading", slow, () => {
  it("loads on mount, then shows who, how much and the footer's zone", async () => {
    let release: (value: unknown) => void = () => undefined;
    const { onBack, onEdit } = await show(() => new Promise((resolve) => (release = resolve)));
    expect(screen.getByRole("status").textContent).toBe("A carregar o teu perfil…");
    release(answer());
    await settle();
    expect(document.querySelector("main.vn-profile#conteudo")).toBeTruthy();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Ana Teste");
    expect(document.querySelector(".vn-profile-avatar")?.textContent).toBe("AT");
    const total = document.querySelector(".vn-profile-total");
    expect(total?.querySelector("strong")?.textContent).toBe(compactNumber(15300));
    expect(total?.getAttribute("title")).toBe(`${fullNumber(15300)} tokens registados`);
    const stats = Array.from(document.querySelectorAll(".vn-profile-stats > div"), (node) => [
      node.querySelector("strong")?.textContent,
      node.getAttribute("title"),
    ]);
    expect(stats).toEqual([
      [compactNumber(4321), `Pico diário: ${fullNumber(4321)}`],
      ["3", "Dias seguidos: 3"],
      ["11", "Melhor sequência: 11"],
    ]);
    const insights = Array.from(document.querySelectorAll(".vn-profile-insights dd"), (node) => node.textContent);
    expect(insights).toEqual([fullNumber(12345), "98", compactNumber(1200000), compactNumber(999)]);
    expect(screen.getByText(/Fuso horário: Europe\/Lisbon\.$/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Voltar ao chat" }));
    fireEvent.click(screen.getByRole("button", { name: "Editar" }));
    expect(onBack).toHaveBeenCalledTimes(1);
    expect(onEdit).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a rejected load", () => Promise.reject(new Error("500"))],
    ["an answer that is no record", () => Promise.resolve("<html>")],
  ])("shows the failure after %s and loads again on retry", async (_, failing: () => Promise<unknown>) => {
    const load = vi.fn(failing);
    await show(load);
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível carregar a atividade.");
    load.mockImplementation(() => Promise.resolve(answer({ name: "Bia" })));
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("A carregar o teu perfil…");
    await settle();
    expect(load).toHaveBeenCalledTimes(2);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Bia");
  });

  it("drops an answer that comes after a newer load started", async () => {
    let releaseOld: (value: unknown) => void = () => undefined;
    const { rerender, onBack, onEdit } = await show(() => new Promise((resolve) => (releaseOld = resolve)));
    rerender(<ActivityView load={() => Promise.resolve(answer({ name: "Novo" }))} onBack={onBack} onEdit={onEdit} />);
    await settle();
    releaseOld(answer({ name: "Antigo" }));
    await settle();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Novo");
  });

  it("draws negative, missing and future counts without breaking", async () => {
    await show(() =>
      Promise.resolve({
        name: "Ana",
        totals: { tokens: -10 },
        currentStreak: "muitos",
        days: [
          { date: "2025-01-01", inputTokens: -50, outputTokens: 10 },
          { date: "2999-01-01", inputTokens: 1e9, outputTokens: 0, requests: 1 },
          { date: "x" },
        ],
      }),
    );
    expect(dayButtons()).toHaveLength(1);
    expect(dayButtons()[0]?.className).toBe("vn-profile-day level-4");
    expect(document.querySelector(".vn-profile-total strong")?.textContent).toBe(compactNumber(0));
    expect(document.body.textContent).not.toMatch(/NaN|undefined|-\d/);
    expect(note()).toBe("A tua atividade começa com a primeira conversa.");
    expect(screen.getByText("Os modelos aparecem aqui à medida que os utilizas.")).toBeTruthy();
  });
});

describe("ActivityView chart", slow, () => {
  it("levels each day, keeps only one day in the tab order and walks the days with the arrow keys", async () => {
    await show();
    const buttons = dayButtons();
    expect(buttons.map((button) => button.className.replace("vn-profile-day ", ""))).toEqual([
      "level-0",
      "level-1",
      "level-2",
      "level-0",
      "level-0",
      "level-0",
      "level-0",
      "level-1",
      "level-0",
      "level-4",
    ]);
    expect(buttons.map((button) => button.tabIndex).filter((index) => index === 0)).toHaveLength(1);
    expect(buttons[9]?.tabIndex).toBe(0);
    expect(buttons[2]?.getAttribute("aria-label")).toBe("2025-01-03: 40 tokens, 2 pedidos");
    expect(buttons[2]?.getAttribute("title")).toBe("2025-01-03 · 40 tokens");
    expect(note()).toBe("2 dias ativos no histórico registado");

    fireEvent.click(buttons[2] as HTMLElement);
    expect(buttons[2]?.getAttribute("aria-pressed")).toBe("true");
    expect(buttons[2]?.tabIndex).toBe(0);
    expect(buttons[9]?.tabIndex).toBe(-1);
    expect(note()).toBe("2025-01-03 · 40 tokens · 2 pedidos");
    fireEvent.keyDown(buttons[2] as HTMLElement, { key: "ArrowRight" });
    expect(document.activeElement).toBe(buttons[9]);
    expect(buttons[9]?.getAttribute("aria-pressed")).toBe("true");
    fireEvent.keyDown(buttons[9] as HTMLElement, { key: "ArrowUp" });
    expect(document.activeElement).toBe(buttons[8]);
    fireEvent.keyDown(buttons[8] as HTMLElement, { key: "ArrowLeft" });
    expect(document.activeElement).toBe(buttons[1]);
    fireEvent.keyDown(buttons[1] as HTMLElement, { key: "ArrowLeft" });
    expect(document.activeElement).toBe(buttons[0]);
    expect(note()).toBe("2025-01-01 · 0 tokens · 0 pedidos");
  });

  it("shows weekly and cumulative bars, and a change of view clears the choice", async () => {
    await show();
    fireEvent.click(dayButtons()[1] as HTMLElement);
    fireEvent.click(screen.getByRole("button", { name: "Semanal" }));
    expect(screen.getByRole("button", { name: "Semanal" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "Diário" }).getAttribute("aria-pressed")).toBe("false");
    const weekly = within(screen.getByRole("group", { name: "Tokens por semana" })).getAllByRole("button");
    expect(weekly.map((bar) => bar.getAttribute("aria-label"))).toEqual([
      "Semana de 2025-01-01: 50 tokens",
      "Semana de 2025-01-08: 105 tokens",
    ]);
    expect(weekly.map((bar) => bar.style.height)).toEqual([`${String((100 * 50) / 105)}%`, "100%"]);
    expect(note()).toBe("2 dias ativos no histórico registado");
    fireEvent.click(weekly[0] as HTMLElement);
    expect(note()).toBe("2025-01-01: 50 tokens");

    fireEvent.click(screen.getByRole("button", { name: "Acumulado" }));
    expect(note()).toBe("2 dias ativos no histórico registado");
    const cumulative = within(screen.getByRole("group", { name: "Tokens acumulados no período" })).getAllByRole(
      "button",
    );
    expect(cumulative.map((bar) => bar.getAttribute("aria-label"))).toEqual([
      "Acumulado desde o início do período, semana de 2025-01-01: 50 tokens",
      "Acumulado desde o início do período, semana de 2025-01-08: 155 tokens",
    ]);
    expect(cumulative[1]?.style.height).toBe("100%");
    expect(cumulative[1]?.getAttribute("title")).toBe("2025-01-08 · 155 tokens");
    fireEvent.click(screen.getByRole("button", { name: "Diário" }));
    expect(dayButtons().some((button) => button.getAttribute("aria-pressed") === "true")).toBe(false);
  });

  it("starts the axis with the first day's month and ends it today", async () => {
    await show();
    const axis = Array.from(document.querySelectorAll(".vn-profile-axis span"), (node) => node.textContent);
    const january = new Intl.DateTimeFormat("pt-PT", { month: "short", year: "numeric" }).format(new Date(2025, 0, 15));
    expect(axis).toEqual([january, "Hoje"]);
  });
});

describe("ActivityView models and export", slow, () => {
  it("lists the models with their icon, line and count", async () => {
    await show();
    const rows = Array.from(document.querySelectorAll(".vn-profile-models li"), (row) => ({
      icon: row.querySelector(".vn-profile-model-icon svg")?.getAttribute("class"),
      text: [row.querySelector("strong"), row.querySelector("small"), row.querySelector(".vn-profile-model-count")].map(
        (node) => node?.textContent,
      ),
    }));
    expect(rows).toEqual([
      {
        icon: expect.stringContaining("lucide-zap") as unknown,
        text: ["Vorn Zell 3", "O teu mais usado", `${fullNumber(1234)} pedidos`],
      },
      {
        icon: expect.stringContaining("lucide-orbit") as unknown,
        text: ["Tiska mini", `${compactNumber(15300)} tokens`, "7 pedidos"],
      },
      { icon: expect.stringContaining("lucide-sparkles") as unknown, text: ["Orvan", "2 tokens", "1 pedidos"] },
    ]);
  });

  it("exports the answer as received, and has no export without a handler", async () => {
    const received = answer({ unknownKey: { kept: true } });
    const onExport = vi.fn();
    const first = await show(() => Promise.resolve(received), onExport);
    fireEvent.click(screen.getByRole("button", { name: "Exportar atividade" }));
    expect(onExport).toHaveBeenCalledWith(received);
    expect(vi.mocked(onExport).mock.calls[0]?.[0]).toBe(received);
    first.unmount();
    await show();
    expect(screen.queryByRole("button", { name: "Exportar atividade" })).toBeNull();
  });
});
