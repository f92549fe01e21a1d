import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { readWorkEvent } from "../eventValidators";
import type { StepData, WorkEvent } from "../records";
import { AuditLog } from "./AuditLog";
import { Favicon } from "./Favicon";
import { PlanList } from "./PlanList";
import { StepDataView } from "./StepDataView";
import { StepLines } from "./StepLines";
import { SubAgentList } from "./SubAgentList";

function event(fields: Record<string, unknown>): WorkEvent {
  const read = readWorkEvent({ seq: 1, em: "", ...fields });
  if (read === null) throw new Error("invalid fixture");
  return read;
}

describe("StepDataView", () => {
  it("shows a failed command's state, duration and cut body", () => {
    const comando = Array.from({ length: 25 }, (_, i) => `echo ${i}`).join("\n");
    const { container } = render(
      <StepDataView dados={{ tipo: "comando", comando, codigo: 2, duracaoMs: 1250, saida: "", truncado: true }} />,
    );
    expect(container.querySelector(".vn-work-cmd")?.getAttribute("data-erro")).toBe("true");
    expect(screen.getByText("$ echo 0")).toBeTruthy();
    expect(screen.getByText("código 2")).toBeTruthy();
    expect(screen.getByText("1,3 s")).toBeTruthy();
    const body = screen.getByLabelText("Comando e saída").textContent;
    expect(body.endsWith("echo 9\n… (+15 linhas)\n\n(sem saída)")).toBe(true);
    expect(screen.getByText("Saída cortada: mostra o início e o fim.")).toBeTruthy();
  });

  it.each<[string, StepData, string]>([
    ["python", { tipo: "comando", linguagem: "python", comando: "python3 <<EOF\nprint(1)", codigo: 0 }, "python"],
    ["timed out", { tipo: "comando", comando: "sleep 99", tempoEsgotado: true, codigo: 137 }, "tempo esgotado"],
    ["ok", { tipo: "comando", comando: "true", codigo: 0 }, "ok"],
  ])("names a command: %s", (_name, dados, text) => {
    render(<StepDataView dados={dados} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("links only web addresses among search results, never another scheme", () => {
    const dados: StepData = {
      tipo: "pesquisa",
      consulta: "preços",
      resultados: [
        { url: "https://www.loja.pt/a", titulo: "Loja" },
        { url: "javascript:alert(1)", titulo: "Mau" },
        { url: "file:///etc/passwd", titulo: "Local" },
        { url: "https://b.pt" },
        { url: "https://c.pt" },
        { url: "https://d.pt" },
      ],
    };
    render(<StepDataView dados={dados} />);
    const list = screen.getByRole("list", { name: "Resultados de «preços»" });
    expect(within(list).getAllByRole("listitem")).toHaveLength(5);
    const links = within(list).getAllByRole("link");
    expect(links.map((link) => link.getAttribute("href"))).toEqual([
      "https://www.loja.pt/a",
      "https://b.pt/",
      "https://c.pt/",
    ]);
    expect(links[0]?.getAttribute("rel")).toBe("noopener noreferrer");
    expect(links[0]?.getAttribute("target")).toBe("_blank");
    expect(within(list).getByText("Mau").tagName).toBe("SPAN");
  });

  it("shows a page, library results and created files", () => {
    const onAbrir = vi.fn();
    const { rerender } = render(
      <StepDataView dados={{ tipo: "pagina", url: "https://loja.pt/produto/1", titulo: "" }} />,
    );
    expect(screen.getByRole("link").textContent).toBe("loja.pt/produto/1");
    rerender(
      <StepDataView
        dados={{ tipo: "biblioteca", resultados: [{ titulo: "Manual", pagina: 4 }, { titulo: "Guia" }] }}
      />,
    );
    expect(screen.getByText("Manual, p. 4")).toBeTruthy();
    expect(screen.getByText("Guia")).toBeTruthy();
    rerender(
      <StepDataView
        dados={{ tipo: "ficheiros", ficheiros: [{ id: "f1", nome: "a.pdf", tamanho: 1536 }] }}
        onAbrirFicheiro={onAbrir}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "a.pdf" }));
    expect(onAbrir).toHaveBeenCalledWith("f1");
    expect(screen.getByText("2 KB")).toBeTruthy();
  });
});

describe("Favicon", () => {
  it.each<[string, boolean]>([
    ["https://www.loja.pt/x", true],
    ["javascript:alert(1)", false],
    ["não é url", false],
  ])("%s gets a service icon: %s", (url, image) => {
    const { container } = render(<Favicon url={url} />);
    const img = container.querySelector("img");
    expect(img !== null).toBe(image);
    if (img) {
      expect(img.getAttribute("src")?.endsWith("/api/favicon?domain=www.loja.pt")).toBe(true);
      fireEvent.error(img);
      expect(container.querySelector("img")).toBeNull();
    }
  });
});

describe("StepLines", () => {
  it("lists lines with their icons, a retry for failed tools and the running tool with its live output", () => {
    const onRetry = vi.fn();
    const saida = Array.from({ length: 20 }, (_, i) => `l${i}`).join("\n");
    render(
      <StepLines
        linhas={[
          { seq: 1, linha: { icon: "passo", texto: "Abri a loja" } },
          { seq: 2, linha: { icon: "erro", texto: "Terminal: falhou", ferramenta: "terminal" } },
          { seq: 3, linha: { icon: "ok", texto: "x".repeat(65) } },
        ]}
        aTrabalhar="A correr o comando"
        saidaAoVivo={saida}
        onTentarDeNovo={onRetry}
        anunciar
      />,
    );
    const section = screen.getByRole("region", { name: "Passos da tarefa" });
    expect(section.getAttribute("aria-live")).toBe("polite");
    const items = within(section).getAllByRole("listitem");
    expect(items.map((item) => item.getAttribute("data-icon"))).toEqual(["passo", "erro", "ok", "agora"]);
    fireEvent.click(screen.getByRole("button", { name: "Tentar de novo" }));
    expect(onRetry).toHaveBeenCalledWith({ icon: "erro", texto: "Terminal: falhou", ferramenta: "terminal" });
    expect(items[2]?.querySelector("details")).not.toBeNull();
    expect(items[0]?.querySelector("details")).toBeNull();
    expect(screen.getByText("A correr o comando…")).toBeTruthy();
    expect(screen.getByLabelText("Saída em direto").textContent).toBe(saida.split("\n").slice(-14).join("\n"));
  });

  it("renders nothing with no lines and nothing running", () => {
    const { container } = render(<StepLines linhas={[]} />);
    expect(container.innerHTML).toBe("");
  });

  it("shows a 5 MB step text without trouble", () => {
    render(<StepLines linhas={[{ seq: 1, linha: { icon: "passo", texto: "a".repeat(5 * 1024 * 1024) } }]} />);
    expect(screen.getAllByRole("listitem")).toHaveLength(1);
  });
});

describe("PlanList", () => {
  const itens = [
    { content: "Abrir", status: "completed" as const },
    { content: "Comparar", status: "in_progress" as const },
    { content: "Resumir", status: "pending" as const },
  ];

  it("counts what is done and names each state for screen readers", () => {
    const { container } = render(<PlanList itens={itens} />);
    expect(container.querySelector("details")?.open).toBe(true);
    expect(screen.getByText("1/3")).toBeTruthy();
    expect(screen.getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "Abrir (feito)",
      "Comparar (em curso)",
      "Resumir (por fazer)",
    ]);
  });

  it("is a plain section when it cannot fold", () => {
    const { container } = render(<PlanList itens={itens} recolhivel={false} />);
    expect(container.querySelector("details")).toBeNull();
    expect(container.querySelector(".vn-work-plan-head")?.textContent).toBe("Plano 1/3");
  });
});

describe("SubAgentList", () => {
  it("shows an agent that only logged steps as untitled and working", () => {
    render(<SubAgentList eventos={[event({ tipo: "passo", texto: "a ler", subagente: "s1" })]} />);
    const section = screen.getByRole("region", { name: "Subagentes" });
    expect(within(section).getByText("Subagente")).toBeTruthy();
    expect(within(section).getByText("A trabalhar")).toBeTruthy();
    expect(within(section).getByText("0/1 concluídos")).toBeTruthy();
    expect(within(section).getByText("Registo · 1 passo")).toBeTruthy();
  });

  it.each<[string, string]>([
    ["inicio", "A começar…"],
    ["fim", "Sem registo."],
  ])("an agent at %s with nothing logged reads %s", (fase, text) => {
    render(<SubAgentList eventos={[event({ tipo: "subagente", id: "s1", fase, objetivo: "Ver" })]} />);
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("AuditLog", () => {
  it("lists entries and says when there are none", () => {
    const { rerender } = render(<AuditLog entradas={[]} />);
    expect(screen.getByText("O registo está vazio.")).toBeTruthy();
    rerender(
      <AuditLog entradas={[{ kind: "decision", decision: "approve", by: "site", action: "click", text: "Comprar" }]} />,
    );
    const list = screen.getByRole("list", { name: "Registo da tarefa" });
    expect(within(list).getByText("Decisão")).toBeTruthy();
    expect(within(list).getByText('aprovada · "permitir sempre" · clique · Comprar')).toBeTruthy();
  });
});
