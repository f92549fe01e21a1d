import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BrowserApproval } from "./browserApproval";
import { TaskBrowserApprovalCard } from "./TaskBrowserApprovalCard";
import { TaskBrowserContext, type TaskBrowserState } from "./taskBrowserContext";

const normal: BrowserApproval = {
  action: "click",
  site: "https://loja.example/a",
  targetOrigin: "https://loja.example",
  crossOrigin: false,
  text: "Seguinte",
  name: "Seguinte",
  mismatch: false,
  href: "",
  method: "",
  submit: false,
  value: "",
  form: null,
  reason: "",
  risk: "normal",
  riskReasons: [],
};

function renderCard(approval: BrowserApproval | null, inline = false) {
  const state: TaskBrowserState = {
    approval,
    decide: vi.fn(),
    status: "running",
    goal: "",
    brand: "orvan",
    setBrand: vi.fn(),
    result: "",
    error: "",
    steps: [],
    start: vi.fn(),
    stop: vi.fn(),
  };
  render(
    <TaskBrowserContext.Provider value={state}>
      <TaskBrowserApprovalCard inline={inline} />
    </TaskBrowserContext.Provider>,
  );
  return state;
}

describe("TaskBrowserApprovalCard", () => {
  it("shows nothing without a waiting approval or outside the provider", () => {
    renderCard(null);
    render(<TaskBrowserApprovalCard />);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("the normal form: a dialog described by its first line, allowing once", () => {
    const state = renderCard(normal);
    const card = screen.getByRole("alertdialog", { name: "Aprovar ação do VornWork" });
    expect(card.className).toBe("vn-work-approval-card");
    expect(card.getAttribute("aria-describedby")).toBe("work-approval-description");
    expect(document.getElementById("work-approval-description")?.textContent).toBe("Clicar: Seguinte");
    expect(within(card).getByText("O VornWork precisa de ti")).toBeTruthy();
    expect(
      within(card).getByText("Confirma o destino e o conteúdo. A página pode tentar desviar a tarefa."),
    ).toBeTruthy();
    expect(card.querySelector(".vn-work-approval-risks")).toBeNull();
    fireEvent.click(within(card).getByRole("button", { name: "Permitir uma vez" }));
    fireEvent.click(within(card).getByRole("button", { name: "Recusar" }));
    fireEvent.click(within(card).getByRole("button", { name: "Parar tarefa" }));
    expect(state.decide).toHaveBeenNthCalledWith(1, true);
    expect(state.decide).toHaveBeenNthCalledWith(2, false);
    expect(state.stop).toHaveBeenCalledOnce();
  });

  it("the reinforced form lists the reasons, the link, the form and the model's reason", () => {
    renderCard(
      {
        ...normal,
        text: "",
        name: "Pagar agora",
        mismatch: true,
        href: "https://pay.example/checkout",
        method: "post",
        submit: true,
        crossOrigin: true,
        targetOrigin: "https://pay.example",
        form: {
          action: "https://pay.example/checkout",
          fields: [
            { label: "Nome", value: "Ana" },
            { label: "Notas", value: "" },
          ],
        },
        reason: "Conclui a compra.",
        risk: "high",
        riskReasons: ["Envia um formulário (POST).", "Abre outro site: https://pay.example."],
      },
      true,
    );
    const card = screen.getByRole("group", { name: "Aprovar ação do VornWork" });
    expect(card.className).toBe("vn-work-approval-card is-inline is-high-risk");
    expect(within(card).getByText("Confirmação reforçada")).toBeTruthy();
    expect(document.getElementById("work-approval-description")?.textContent).toBe("Enviar formulário: Pagar agora");
    expect([...card.querySelectorAll(".vn-work-approval-risks li")].map((li) => li.textContent)).toEqual([
      "Envia um formulário (POST).",
      "Abre outro site: https://pay.example.",
    ]);
    const entries = [...card.querySelectorAll("dt, dd")].map((node) => node.textContent);
    expect(entries).toEqual([
      "Texto visível",
      "(sem texto)",
      "Nome acessível",
      "Pagar agora · diferente do texto visível",
      "Página atual",
      "https://loja.example/a",
      "Destino (POST)",
      "https://pay.example/checkout · outro site: https://pay.example",
      "Formulário · destino",
      "https://pay.example/checkout",
      "Nome",
      "Ana",
      "Notas",
      "(vazio)",
      "Justificação do modelo (não verificada)",
      "Conclui a compra.",
    ]);
    expect(within(card).getByRole("button", { name: "Sim, enviar formulário" }).className).toBe("vn-work-start");
  });

  it.each([
    [{ action: "fill", value: "Ana" }, "Preencher campo: Seguinte"],
    [{ crossOrigin: true, href: "https://outro.example/" }, "Abrir outro site: Seguinte"],
    [{ text: "", name: "Só o nome" }, "Clicar: Só o nome"],
    [{ text: "", name: "" }, "Clicar: Elemento sem nome"],
  ] as const)("describes the action %j as %s", (change, description) => {
    renderCard({ ...normal, ...change });
    expect(document.getElementById("work-approval-description")?.textContent).toBe(description);
  });

  it("a fill shows the text to type, whitespace kept", () => {
    renderCard({ ...normal, action: "fill", value: "Ana\n  Lopes" });
    expect(document.querySelector(".vn-work-approval-text")?.textContent).toBe("Ana\n  Lopes");
  });
});
