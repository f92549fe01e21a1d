import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { TransportContext, type ApiClient } from "../../foundation";
import type { WorkConnector } from "../records";
import { ConnectorChips } from "./ConnectorChips";
import { connectorName } from "./connectorName";
import { toggleConnector } from "./connectorSelection";
import { useWorkConnectors } from "./useWorkConnectors";

const connector = (id: string, fields: Partial<WorkConnector> = {}): WorkConnector => ({
  id,
  nome: id.toUpperCase(),
  ligado: true,
  ...fields,
});

const three = [connector("a"), connector("b"), connector("c"), connector("off", { ligado: false })];

describe("toggleConnector", () => {
  it.each([
    ["off one of three from all", null, "b", ["a", "c"]],
    ["on again back to all", ["a", "c"], "b", null],
    ["off one of two chosen", ["a", "c"], "a", ["c"]],
    ["off the last chosen", ["c"], "c", []],
    ["on from none", [], "a", ["a"]],
  ] as const)("%s", (_name, from, id, expected) => {
    expect(toggleConnector(three, from === null ? null : [...from], id)).toEqual(expected);
  });
});

describe("connectorName", () => {
  it("prefers the service over the name", () => {
    expect(connectorName({ nome: "O meu calendário", servico: "Google Calendar" })).toBe("Google Calendar");
    expect(connectorName({ nome: "O meu calendário" })).toBe("O meu calendário");
  });
});

describe("ConnectorChips", () => {
  function renderChips(conectores: readonly WorkConnector[], selecionados: string[] | null) {
    const onChange = vi.fn<(next: string[] | null) => void>();
    const view = render(
      <ConnectorChips conectores={conectores} selecionados={selecionados} onChange={onChange} rotulo="Ligações" />,
    );
    return { onChange, ...view };
  }

  it("shows only connected connectors, pressed when chosen, and reports each toggle", () => {
    const { onChange } = renderChips(three, null);
    const group = screen.getByRole("group", { name: "Ligações que a tarefa pode usar" });
    expect(group.textContent).toContain(": 3 de 3 escolhidos");
    const chips = screen.getAllByRole("button");
    expect(chips.map((chip) => chip.textContent)).toEqual(["A", "B", "C"]);
    expect(chips.every((chip) => chip.getAttribute("aria-pressed") === "true")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "B" }));
    expect(onChange).toHaveBeenLastCalledWith(["a", "c"]);
  });

  it("marks the unchosen and the failed ones in their tooltips", () => {
    const failed = connector("mail", { servico: "Correio", erro: "x".repeat(200) });
    renderChips([connector("a"), failed], ["mail"]);
    expect(screen.getByRole("button", { name: "A" }).getAttribute("aria-pressed")).toBe("false");
    expect(screen.getByRole("button", { name: "A" }).title).toBe("A tarefa não usa A");
    const chip = screen.getByRole("button", { name: /Correio/ });
    expect(chip.title).toBe(`Correio: falhou no último teste (${"x".repeat(120)})`);
    expect(screen.getByRole("img", { name: "com erro" })).toBeTruthy();
    expect(screen.getByRole("group").textContent).toContain(": 1 de 2 escolhidos");
  });

  it("shows nothing without a connected connector", () => {
    const { container } = renderChips([connector("off", { ligado: false })], null);
    expect(container.innerHTML).toBe("");
  });
});

describe("useWorkConnectors", () => {
  function withService(work: unknown) {
    const client = { work } as unknown as ApiClient;
    return ({ children }: { children: ReactNode }) => <TransportContext value={client}>{children}</TransportContext>;
  }

  it("is null until the list arrives, then the list", async () => {
    let answer: (list: WorkConnector[]) => void = () => undefined;
    const conectores = vi.fn(() => new Promise<WorkConnector[]>((resolve) => (answer = resolve)));
    const { result } = renderHook(() => useWorkConnectors(), { wrapper: withService({ conectores }) });
    expect(result.current).toBeNull();
    await act(async () => answer([connector("a")]));
    expect(result.current).toEqual([connector("a")]);
  });

  it("gives no connectors on a failure or without the endpoint, and stays null while disabled", async () => {
    const failing = vi.fn(() => Promise.reject(new Error("500")));
    const failed = renderHook(() => useWorkConnectors(), { wrapper: withService({ conectores: failing }) });
    await act(async () => undefined);
    expect(failed.result.current).toEqual([]);

    expect(renderHook(() => useWorkConnectors(), { wrapper: withService({}) }).result.current).toEqual([]);

    const idle = vi.fn(() => Promise.resolve([connector("a")]));
    const disabled = renderHook(() => useWorkConnectors(false), { wrapper: withService({ conectores: idle }) });
    await act(async () => undefined);
    expect(disabled.result.current).toBeNull();
    expect(idle).not.toHaveBeenCalled();
  });
});
