import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { WorkConnector } from "../records";
import { taskTemplates } from "../texts";
import { ApprovalModePicker } from "./ApprovalModePicker";
import { ConnectorMenu } from "./ConnectorMenu";
import { TaskTemplateChips } from "./TaskTemplateChips";
import { WorkModeToggle } from "./WorkModeToggle";
import { resetWorkHandoff, useWorkHandoff, type WorkHandoffState } from "./workHandoffStore";

afterEach(resetWorkHandoff);

describe("WorkModeToggle", () => {
  it.each([
    ["work", "Work"],
    ["chat", "Chat"],
    ["help", "Chat"],
  ])("in mode %s presses %s and reports the other", (mode, pressed) => {
    const onMode = vi.fn();
    render(<WorkModeToggle chatMode={mode} onMode={onMode} />);
    const group = screen.getByRole("group", { name: "Modo da conversa" });
    const buttons = within(group).getAllByRole("button");
    expect(
      buttons.filter((button) => button.getAttribute("aria-pressed") === "true").map((b) => b.textContent),
    ).toEqual([pressed]);
    fireEvent.click(within(group).getByRole("button", { name: "Work" }));
    fireEvent.click(within(group).getByRole("button", { name: "Chat" }));
    expect(onMode.mock.calls).toEqual([["work"], ["chat"]]);
  });
});

describe("ApprovalModePicker", () => {
  it("shows the manual label for an unknown mode", () => {
    render(<ApprovalModePicker aprovacao="AUTOMATICO" onAprovacao={vi.fn()} />);
    const trigger = screen.getByRole("button", { name: "Aprovação das ações: Perguntar sempre" });
    expect(trigger.textContent).toBe("Perguntar sempre");
  });

  it("opens from the keyboard on the chosen mode, moves with the arrows and gives the focus back on Escape", () => {
    const onAprovacao = vi.fn();
    render(<ApprovalModePicker aprovacao="manual" onAprovacao={onAprovacao} />);
    const trigger = screen.getByRole("button", { name: /Aprovação das ações/ });
    trigger.focus();
    fireEvent.keyDown(trigger, { key: "ArrowDown" });
    const list = screen.getByRole("listbox", { name: "Aprovação das ações" });
    expect(document.activeElement?.textContent).toContain("Perguntar sempre");
    fireEvent.keyDown(list, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toContain("Automático");
    expect(document.activeElement?.textContent).toContain("Apagar, enviar dinheiro e pagar pedem-te sempre.");
    fireEvent.click(document.activeElement as HTMLElement);
    expect(onAprovacao).toHaveBeenCalledWith("automatico");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger);

    fireEvent.keyDown(trigger, { key: "ArrowUp" });
    fireEvent.keyDown(screen.getByRole("listbox"), { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger);
    expect(onAprovacao).toHaveBeenCalledTimes(1);
  });

  it("stays closed while disabled", () => {
    render(<ApprovalModePicker aprovacao="automatico" onAprovacao={vi.fn()} disabled />);
    expect(screen.getByRole<HTMLButtonElement>("button", { name: /Aprovação das ações/ }).disabled).toBe(true);
  });
});

describe("ConnectorMenu", () => {
  const list: WorkConnector[] = [
    { id: "cal", nome: "Calendário", ligado: true },
    { id: "mail", nome: "Correio", servico: "Mail", ligado: true, erro: "token expirado" },
    { id: "drive", nome: "Drive", ligado: false },
  ];

  it("lists the connected ones as check items and reports each toggle", () => {
    const onChange = vi.fn();
    render(<ConnectorMenu conectores={list} selecionados={["mail"]} onChange={onChange} />);
    const group = screen.getByRole("group", { name: "Conectores que a tarefa pode usar" });
    const items = within(group).getAllByRole("menuitemcheckbox");
    expect(items.map((item) => [item.textContent, item.getAttribute("aria-checked")])).toEqual([
      ["Calendário", "false"],
      ["Mail", "true"],
    ]);
    expect(items[0]?.title).toBe("");
    expect(items[1]?.title).toBe("Mail: falhou no último teste (token expirado)");
    fireEvent.click(items[0] as HTMLElement);
    expect(onChange).toHaveBeenLastCalledWith(null);
    fireEvent.click(items[1] as HTMLElement);
    expect(onChange).toHaveBeenLastCalledWith([]);
  });
});

describe("TaskTemplateChips", () => {
  it("puts the same template into the composer twice, each time as a new request", () => {
    render(<TaskTemplateChips />);
    const template = taskTemplates[0];
    if (!template) throw new Error("no templates");
    const chip = within(screen.getByRole("group", { name: "Modelos de tarefa" })).getByRole("button", {
      name: template.titulo,
    });
    expect(chip.title).toBe(template.pedido);
    fireEvent.click(chip);
    const first = useWorkHandoff.getState().paraOComposer;
    fireEvent.click(chip);
    const second = useWorkHandoff.getState().paraOComposer;
    expect(first).toEqual({ texto: template.pedido, n: 1 });
    expect(second).toEqual({ texto: template.pedido, n: 2 });
  });

  it("gives the request to its owner when it has one", () => {
    const onEscolher = vi.fn();
    render(<TaskTemplateChips onEscolher={onEscolher} />);
    fireEvent.click(screen.getByRole("button", { name: "Criar imagens" }));
    expect(onEscolher).toHaveBeenCalledWith("Cria 4 imagens para [uso] no estilo [estilo].");
    expect(useWorkHandoff.getState().paraOComposer).toBeNull();
  });
});

describe("useWorkHandoff", () => {
  const state: WorkHandoffState = {
    conversationId: "c1",
    sessionId: "s1",
    modo: "manual",
    ativa: true,
    pergunta: false,
  };

  it("keeps the current state when the same five values are published again", () => {
    const { publicar } = useWorkHandoff.getState();
    act(() => publicar(state));
    const first = useWorkHandoff.getState().atual;
    act(() => publicar({ ...state }));
    expect(useWorkHandoff.getState().atual).toBe(first);
    act(() => publicar({ ...state, pergunta: true }));
    expect(useWorkHandoff.getState().atual).toEqual({ ...state, pergunta: true });
  });

  it.each([
    ["another session", "s2", "automatico", "manual"],
    ["the same mode", "s1", "manual", "manual"],
    ["its session and a new mode", "s1", "automatico", "automatico"],
  ] as const)("mudarModo for %s", (_name, sessionId, modo, expected) => {
    act(() => useWorkHandoff.getState().publicar(state));
    const before = useWorkHandoff.getState().atual;
    act(() => useWorkHandoff.getState().mudarModo(sessionId, modo));
    const after = useWorkHandoff.getState().atual;
    expect(after?.modo).toBe(expected);
    expect(after === before).toBe(expected === "manual");
  });

  it("changes nothing before a state was published", () => {
    act(() => useWorkHandoff.getState().mudarModo("s1", "automatico"));
    expect(useWorkHandoff.getState().atual).toBeNull();
  });
});
