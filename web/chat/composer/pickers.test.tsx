import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Model, ReasoningLevel } from "../records";
import { ModelPicker } from "./ModelPicker";
import { ReasoningPicker } from "./ReasoningPicker";

const model = (spec: string, label: string): Model => ({
  spec,
  label,
  description: `${label}, o modelo`,
  vision: false,
  tools: true,
  contextK: 128,
});
const models = [model("mock/rapido", "Rápido"), model("vorn/mirelle-1", "Mirelle"), model("mock/fundo", "Fundo")];

const options = () => screen.getAllByRole("option").map((option) => option.querySelector("strong")?.textContent);

describe("ModelPicker", () => {
  it("opens from the keyboard with Auto first and without the image model, and moves round the options", () => {
    const onChange = vi.fn();
    render(<ModelPicker models={models} value="mock/fundo" onChange={onChange} autoOption dropUp />);
    const trigger = screen.getByRole("button", { name: "Modelo: Fundo" });
    fireEvent.keyDown(trigger, { key: "ArrowDown" });
    expect(options()).toEqual(["Auto", "Rápido", "Fundo"]);
    // The chosen model has the focus; the arrows wrap round.
    expect(document.activeElement?.textContent).toContain("Fundo");
    const menu = screen.getByRole("listbox", { name: "Modelo" });
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toContain("Auto");
    fireEvent.keyDown(menu, { key: "r" });
    expect(document.activeElement?.textContent).toContain("Rápido");
    fireEvent.click(document.activeElement!);
    expect(onChange).toHaveBeenCalledWith("mock/rapido");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it("shows the reasoning summary in the trigger and keeps its menu open on a choice while it has a footer", () => {
    const onChange = vi.fn();
    render(
      <ModelPicker
        models={models}
        value="auto"
        onChange={onChange}
        autoOption
        summary="Médio"
        footer={<ReasoningPicker modes={["off", "medium"]} value="medium" onChange={vi.fn()} inline />}
      />,
    );
    const trigger = screen.getByRole("button", { name: "Modelo: Auto · Médio" });
    expect(trigger.textContent).toBe("Auto · Médio");
    fireEvent.click(trigger);
    const menu = screen.getByRole("dialog", { name: "Modelo" });
    expect(menu.classList.contains("vn-model-effort-menu")).toBe(true);
    fireEvent.click(screen.getByRole("option", { name: /Rápido/ }));
    expect(onChange).toHaveBeenCalledWith("mock/rapido");
    expect(screen.getByRole("dialog", { name: "Modelo" })).toBeTruthy();
  });
});

describe("ReasoningPicker", () => {
  it.each<[ReasoningLevel[]]>([[[]], [["off"]]])("says reasoning is unavailable for %j", (modes) => {
    render(<ReasoningPicker modes={modes} value="off" onChange={vi.fn()} inline />);
    const note = screen.getByText("Raciocínio indisponível");
    expect(note.className).toBe("vn-reasoning-unavailable");
    expect(note.getAttribute("title")).toBe("Seleciona um modelo que suporte o controlo de raciocínio");
  });

  it("picks the mode at the slider's position and with each stop button", () => {
    const onChange = vi.fn();
    const modes: ReasoningLevel[] = ["off", "low", "high", "max"];
    render(<ReasoningPicker modes={modes} value="high" onChange={onChange} inline />);
    const slider = screen.getByRole("slider", { name: "Esforço de raciocínio" });
    expect(slider.getAttribute("max")).toBe("3");
    expect((slider as HTMLInputElement).value).toBe("2");
    expect(slider.getAttribute("aria-valuetext")).toBe("Alto");
    expect(screen.getByText("Análise aprofundada para problemas exigentes.")).toBeTruthy();
    fireEvent.change(slider, { target: { value: "1" } });
    expect(onChange).toHaveBeenLastCalledWith("low");
    expect(screen.getByRole("button", { name: "Alto" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(screen.getByRole("button", { name: "Máximo" }));
    expect(onChange).toHaveBeenLastCalledWith("max");
  });

  it("treats a value the models do not allow as off", () => {
    render(<ReasoningPicker modes={["off", "high"]} value="medium" onChange={vi.fn()} inline />);
    expect(screen.getByRole("button", { name: "Desligado" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("leaves the slider's keys alone inside the model picker's menu", () => {
    render(
      <ModelPicker
        models={models}
        value="mock/rapido"
        onChange={vi.fn()}
        summary="Baixo"
        footer={<ReasoningPicker modes={["off", "low"]} value="low" onChange={vi.fn()} inline />}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: /Modelo/ }));
    const slider = screen.getByRole("slider");
    slider.focus();
    expect(fireEvent.keyDown(slider, { key: "ArrowDown" })).toBe(true);
    expect(document.activeElement).toBe(slider);
  });
});
