import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { PlanItem } from "../../code";
import type { PendingApproval, WorkQuestion } from "../records";
import { readPendingApproval } from "../taskValidators";
import { ApprovalCard, type ApprovalCardProps } from "./ApprovalCard";
import { MaskedJsonView } from "./MaskedJsonView";
import { PlanReview } from "./PlanReview";
import { QuestionCard } from "./QuestionCard";

function pending(fields: Record<string, unknown>): PendingApproval {
  const read = readPendingApproval({ id: "p1", site: "https://loja.pt/conta", ...fields });
  if (read === null) throw new Error("invalid fixture");
  return read;
}

function renderApproval(fields: Record<string, unknown>, props: Partial<ApprovalCardProps> = {}) {
  const onDecide = vi.fn();
  render(
    <ApprovalCard
      pending={pending(fields)}
      screenshot={null}
      busy={false}
      left={null}
      pausada={false}
      onDecide={onDecide}
      {...props}
    />,
  );
  return onDecide;
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });

describe("ApprovalCard", () => {
  it("asks a high-risk click with a danger button and its reasons above the details", () => {
    const onDecide = renderApproval({
      action: "click",
      text: "Apagar conta",
      risk: "high",
      riskReasons: ["Apaga a conta para sempre"],
    });
    const card = screen.getByRole("group", { name: "Confirmação reforçada" });
    expect(card.className).toContain("is-high");
    expect(screen.getByText("Queres mesmo clicar em «Apagar conta»?")).toBeTruthy();
    const primary = button("Sim, clicar em «Apagar conta»");
    expect(primary.className).toContain("is-danger");
    expect(within(card).getByRole("listitem").textContent).toBe("Apaga a conta para sempre");
    fireEvent.click(primary);
    fireEvent.click(button("Recusar"));
    expect(onDecide.mock.calls).toEqual([["approve"], ["deny"]]);
  });

  it.each<[string, number | null, boolean, string, boolean]>([
    ["a long wait", 754, false, "À espera de ti", false],
    ["a countdown", 75, false, "Expira em 1:15; sem resposta, a tarefa pára sem agir.", false],
    ["an expired deadline", 0, false, "A aprovação expirou.", true],
    ["a paused deadline", 1, true, "Prazo em pausa enquanto controlas o browser.", false],
  ])("shows %s", (_name, left, paused, text, disabled) => {
    renderApproval(
      { action: "click", label: "OK", classe: "escrita", currentOrigin: "https://loja.pt" },
      {
        left,
        pausada: paused,
      },
    );
    expect(screen.getByText(`loja.pt · ${text}`)).toBeTruthy();
    expect((button("Permitir") as HTMLButtonElement).disabled).toBe(disabled);
    expect((button("Permitir sempre em loja.pt") as HTMLButtonElement).disabled).toBe(disabled);
    expect((button("Recusar") as HTMLButtonElement).disabled).toBe(false);
  });

  it("disables both main buttons once the action was decided", () => {
    renderApproval({ action: "click", label: "OK", approved: true });
    expect((button("Permitir") as HTMLButtonElement).disabled).toBe(true);
    expect((button("Recusar") as HTMLButtonElement).disabled).toBe(true);
  });

  it("offers a write connector tool for always, with no site-wide button", () => {
    const onDecide = renderApproval({
      action: "ferramenta",
      ferramenta: "mcp_agenda_criar",
      classe: "escrita",
      currentOrigin: "https://loja.pt",
      conector: { servidor: "Agenda", ferramenta: "criar", curado: true, argumentos: "{}", mascarados: 0 },
    });
    fireEvent.click(button("Permitir sempre esta ferramenta"));
    expect(onDecide).toHaveBeenCalledWith("approve", true);
    expect(screen.queryByRole("button", { name: /Permitir sempre em/ })).toBeNull();
    expect((screen.getByText("Detalhes").parentElement as HTMLDetailsElement).open).toBe(false);
  });

  it("opens the details of an external connector call and counts its masked values", () => {
    renderApproval({
      action: "ferramenta",
      ferramenta: "mcp_mail_enviar",
      classe: "externo",
      conector: { servidor: "Mail", ferramenta: "enviar", argumentos: '{"to":"••••••"}', mascarados: 1 },
    });
    expect((screen.getByText("Detalhes").parentElement as HTMLDetailsElement).open).toBe(true);
    expect(screen.getByText("Servidor personalizado")).toBeTruthy();
    expect(screen.getByText("Envia ou altera dados no serviço")).toBeTruthy();
    expect(screen.getByText("1 valor sensível tapado aqui — o serviço recebe o valor verdadeiro.")).toBeTruthy();
  });

  it("does not repeat a warning that the escalation already holds", () => {
    renderApproval({
      action: "click",
      label: "Seguir",
      crossOrigin: true,
      targetOrigin: "https://b.pt",
      escalada: "Vai para outro site: https://b.pt",
    });
    expect(
      screen.getByText("O revisor automático pediu a tua decisão: Vai para outro site: https://b.pt"),
    ).toBeTruthy();
    expect(screen.queryByText("Vai para outro site: https://b.pt")).toBeNull();
  });

  it("shows the screenshot with the target frame and enlarges it", () => {
    renderApproval({ action: "click", label: "OK", highlight: [0.1, 0.2, 0.3, 0.4] }, { screenshot: "AAAA" });
    const image = screen.getByRole("img", { name: "Zona da página onde a ação vai acontecer" });
    expect(image.getAttribute("src")).toBe("data:image/jpeg;base64,AAAA");
    const frame = image.parentElement?.querySelector<HTMLElement>(".vn-work-confirm-target");
    expect(frame?.style.left).toBe("10%");
    expect(frame?.style.height).toBe("40%");
    fireEvent.click(button("Ampliar a captura"));
    expect(screen.getByRole("img", { name: "Captura do browser ampliada" })).toBeTruthy();
    expect(document.activeElement).toBe(button("Fechar"));
    fireEvent.click(button("Fechar"));
    expect(screen.queryByRole("img", { name: "Captura do browser ampliada" })).toBeNull();
  });

  it("shows the command to run and the submitted form's data", () => {
    renderApproval({ action: "ferramenta", ferramenta: "terminal", detail: "ls -la" });
    expect(screen.getByLabelText("O que vai correr").textContent).toBe("ls -la");
  });

  it("lists a submitted form, empty values marked", () => {
    renderApproval({
      action: "click",
      label: "Enviar",
      submit: true,
      form: {
        method: "post",
        action: "/encomenda",
        fields: [
          { label: "Nome", value: "Ana" },
          { label: "NIF", value: "" },
        ],
      },
    });
    expect(screen.getByText("Posso enviar este formulário?")).toBeTruthy();
    expect(screen.getByText(/POST \/encomenda/).textContent).toBe("POST /encomenda\nNome: Ana\nNIF: (vazio)");
  });
});

describe("MaskedJsonView", () => {
  it("shows masked values as a chip and literals as they are", () => {
    render(<MaskedJsonView json='{"to":"••••••","n":2,"tags":["a",1,null],"deep":{"x":[1,"••••••"]}}' />);
    const tree = screen.getByRole("group", { name: "Argumentos da chamada" });
    const masked = within(tree).getAllByLabelText("valor tapado");
    expect(masked).toHaveLength(2);
    expect(masked[0]?.textContent).toBe(" tapado");
    expect(tree.textContent).toContain("n2");
    expect(tree.textContent).toContain('["a", 1, null]');
    expect(within(tree).getByText("1 campo")).toBeTruthy();
    expect(within(tree).getByText("2 itens")).toBeTruthy();
  });

  it.each([["não é json"], ["{"]])("shows %j as raw text", (json) => {
    const { container } = render(<MaskedJsonView json={json} />);
    expect(container.querySelector("pre")?.textContent).toBe(json);
  });

  it("renders a hostile nesting depth without overflowing the stack", () => {
    const json = "[".repeat(5000) + "]".repeat(5000);
    const { container } = render(<MaskedJsonView json={json} />);
    expect(container.querySelectorAll("ul").length).toBeLessThan(40);
  });
});

describe("QuestionCard", () => {
  const pergunta: WorkQuestion = { id: "q1", texto: "Que cor?", opcoes: ["Azul", " "] };

  it("sends a suggestion at once and a typed answer on submit, clearing it only once sent", async () => {
    let answer = false;
    const onResponder = vi.fn(async () => answer);
    render(<QuestionCard pergunta={pergunta} busy={false} onResponder={onResponder} />);
    expect(screen.getByRole("form", { name: "Que cor?" })).toBeTruthy();
    fireEvent.click(button("Azul"));
    const field = screen.getByRole<HTMLInputElement>("textbox", { name: "A tua resposta" });
    expect(field.placeholder).toBe("Ou escreve a tua resposta…");
    expect((button("Responder") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(field, { target: { value: "Verde" } });
    await act(async () => {
      fireEvent.click(button("Responder"));
    });
    expect(field.value).toBe("Verde");
    answer = true;
    await act(async () => {
      fireEvent.click(button("Responder"));
    });
    expect(field.value).toBe("");
    expect(onResponder.mock.calls).toEqual([["Azul"], ["Verde"], ["Verde"]]);
  });
});

describe("PlanReview", () => {
  const pergunta: WorkQuestion = { id: "q2", texto: "Aprovas?", origem: "plano" };
  const plan = (n: number): PlanItem[] =>
    Array.from({ length: n }, (_, i) => ({ content: `Passo ${i + 1} do plano`, status: "pending" }));

  it("starts the plan as it is, and gains focus when nothing else has it", async () => {
    const onResponder = vi.fn(async () => true);
    render(<PlanReview pergunta={pergunta} plano={plan(2)} busy={false} onResponder={onResponder} />);
    expect(document.activeElement).toBe(button("Começar"));
    await act(async () => {
      fireEvent.click(button("Começar"));
    });
    expect(onResponder).toHaveBeenCalledWith("Começar");
  });

  it("sends the edited steps, cleaned, and leaves editing once sent", async () => {
    const onResponder = vi.fn(async () => true);
    render(<PlanReview pergunta={pergunta} plano={plan(2)} busy={false} onResponder={onResponder} />);
    fireEvent.click(button("Editar o plano"));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Passo 1" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Passo 1" }), { target: { value: "  Abrir   o site " } });
    fireEvent.change(screen.getByRole("textbox", { name: "Passo 2" }), { target: { value: "" } });
    await act(async () => {
      fireEvent.click(button("Enviar alterações"));
    });
    expect(onResponder).toHaveBeenCalledWith("Plano revisto:\n- Abrir o site");
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it("keeps the edits when sending fails, and cancelling restores the plan", async () => {
    const onResponder = vi.fn(async () => false);
    render(<PlanReview pergunta={pergunta} plano={plan(1)} busy={false} onResponder={onResponder} />);
    fireEvent.click(button("Editar o plano"));
    fireEvent.change(screen.getByRole("textbox", { name: "Passo 1" }), { target: { value: "Outro" } });
    await act(async () => {
      fireEvent.click(button("Enviar alterações"));
    });
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Passo 1" }).value).toBe("Outro");
    fireEvent.click(button("Cancelar"));
    expect(screen.getByText("Passo 1 do plano")).toBeTruthy();
  });

  it("caps the steps at 8 and refuses an all-blank plan", () => {
    render(<PlanReview pergunta={pergunta} plano={plan(7)} busy={false} onResponder={vi.fn(async () => true)} />);
    fireEvent.click(button("Editar o plano"));
    fireEvent.click(button("Acrescentar um passo"));
    expect(screen.queryByRole("button", { name: "Acrescentar um passo" })).toBeNull();
    for (let i = 8; i >= 2; i--) fireEvent.click(button(`Tirar o passo ${i}`));
    fireEvent.change(screen.getByRole("textbox", { name: "Passo 1" }), { target: { value: "   " } });
    expect((button("Enviar alterações") as HTMLButtonElement).disabled).toBe(true);
  });

  it("follows a changing plan while not editing", () => {
    const props = { pergunta, busy: false, onResponder: vi.fn(async () => true) };
    const { rerender } = render(<PlanReview {...props} plano={plan(1)} />);
    rerender(<PlanReview {...props} plano={[{ content: "Novo", status: "pending" }]} />);
    fireEvent.click(button("Editar o plano"));
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Passo 1" }).value).toBe("Novo");
  });
});
