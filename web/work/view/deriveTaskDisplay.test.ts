import { describe, expect, it } from "vitest";
import { readWorkEvents } from "../eventValidators";
import { readWorkTask } from "../taskValidators";
import { deriveTaskDisplay, isLoginRequest, sourcePages, taskTimeSpan, wasResumed } from "./deriveTaskDisplay";
import { deriveTaskView } from "./deriveTaskView";

const ev = (seq: number, tipo: string, fields: Record<string, unknown> = {}) => ({ seq, tipo, em: "", ...fields });
const events = (...raw: unknown[]) => readWorkEvents(raw);

function displayOf(taskFields: Record<string, unknown>, raw: unknown[]) {
  const task = readWorkTask({ id: "t1", sessionId: "s1", ...taskFields });
  if (task === null) throw new Error("fixture");
  const list = readWorkEvents(raw);
  const view = deriveTaskView({ task, session: null, events: list, liveState: null, now: 0 });
  return deriveTaskDisplay(task, view, list, [], {});
}

describe("task display helpers", () => {
  it.each<[string, boolean]>([
    ["Inicie sessão na conta", true],
    ["Precisa de iniciar sessao", true],
    ["Faz login no portal", true],
    ["Escreve a palavra-passe", true],
    ["Resolve o captcha", false],
    ["reiniciar sessão", false],
  ])("isLoginRequest(%j) is %s", (text, expected) => {
    expect(isLoginRequest(text)).toBe(expected);
  });

  it("lists finished page reads once each, http(s) only, without failed or sub-agent reads", () => {
    const page = (seq: number, url: string, extra: Record<string, unknown> = {}) =>
      ev(seq, "ferramenta", { fase: "fim", chamada: `c${seq}`, dados: { tipo: "pagina", url, titulo: "T" }, ...extra });
    const pages = sourcePages(
      events(
        page(1, "https://a.pt/x"),
        page(2, "javascript:alert(1)"),
        page(3, "https://a.pt/x"),
        page(4, "https://b.pt", { erro: true }),
        page(5, "https://c.pt", { subagente: "s" }),
        page(6, "http://d.pt"),
      ),
    );
    expect(pages.map((entry) => entry.url)).toEqual(["https://a.pt/x", "http://d.pt"]);
  });

  it("spans from the first timed event to the end of the work", () => {
    const span = taskTimeSpan(
      events(
        ev(1, "passo", { em: "2026-12-16T10:00:00Z" }),
        ev(2, "estado", { estado: "done", em: "2026-12-16T10:02:00Z" }),
        ev(3, "passo", { em: "2026-12-16T10:05:00Z" }),
        ev(4, "passo", { em: "não é hora" }),
      ),
    );
    expect(span && span.fim - span.inicio).toBe(120000);
    expect(taskTimeSpan(events(ev(1, "passo")))).toBeNull();
  });

  it.each<[string, unknown[], boolean]>([
    ["a resume mark", [ev(1, "passo", { retomada: true })], true],
    [
      "interrupted, then running",
      [ev(1, "estado", { estado: "interrupted" }), ev(2, "estado", { estado: "running" })],
      true,
    ],
    ["running only", [ev(1, "estado", { estado: "running" })], false],
  ])("wasResumed: %s", (_name, raw, expected) => {
    expect(wasResumed(events(...raw))).toBe(expected);
  });

  it("leaves out the user's request and the open question, and falls back to the task's steps", () => {
    const shown = displayOf({ status: "question", question: { id: "q1", texto: "Qual?" } }, [
      ev(1, "mensagem", { autor: "utilizador", texto: "Pedido inicial" }),
      ev(2, "passo", { texto: "Abri o site" }),
      ev(3, "pergunta", { id: "q1", texto: "Qual?" }),
      ev(4, "passo", { texto: "Do sub-agente", subagente: "a1" }),
    ]);
    expect(shown.lines.map((entry) => entry.linha.texto)).toEqual(["Abri o site"]);
    expect(shown.statusLabel).toBe("À espera de ti");
    const fallback = displayOf({ status: "running", steps: ["Abrir o site"] }, []);
    expect(fallback.lines).toEqual([{ seq: -1, linha: { icon: "passo", texto: "Abrir o site" } }]);
  });

  it("drops «nothing created» from the step lines once a file exists, and a line left empty", () => {
    const lines = (raw: unknown[]) => displayOf({ status: "running" }, raw).lines.map((entry) => entry.linha.texto);
    const steps = [
      ev(1, "passo", { texto: "Guardei o relatório: não foi criado nenhum ficheiro." }),
      ev(2, "passo", { texto: "Nenhum ficheiro criado." }),
    ];
    expect(lines(steps)).toEqual(["Guardei o relatório: não foi criado nenhum ficheiro.", "Nenhum ficheiro criado."]);
    const file = ev(3, "ficheiro", { id: "f1", nome: "r.pdf", mime: "application/pdf" });
    expect(lines([...steps, file])).toEqual(["Guardei o relatório"]);
  });

  it.each<[string, Record<string, unknown>, string, boolean]>([
    ["done", { status: "done", result: "ok" }, "Concluída", false],
    ["an error with a result", { status: "error", result: "metade", error: "Falhou" }, "Parou antes do fim", true],
    ["a stop outcome", { status: "error", resumo: "limite" }, "Parou num limite", true],
    ["running", { status: "running" }, "A trabalhar", false],
  ])("labels %s", (_name, fields, label, calm) => {
    const shown = displayOf(fields, []);
    expect(shown.statusLabel).toBe(label);
    expect(shown.calm).toBe(calm);
  });
});
