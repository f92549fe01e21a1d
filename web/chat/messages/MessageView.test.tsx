import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast, ErroDoServidor, PlatformProvider, TransportProvider } from "../../foundation";
import { FakeApiClient } from "../composer/testing/fakeApiClient";
import type { CitationPart, Message, MessagePart } from "../records";
import { fakePlatform } from "../testing/renderMarkdown";
import { MessageView, type MessageViewProps } from "./MessageView";
import { ModelStartupNotice } from "./ModelStartupNotice";

function message(fields: Partial<Message> = {}): Message {
  const text = fields.text ?? "Uma resposta.";
  return {
    id: "m1",
    conversationId: "c1",
    parentId: "u1",
    role: "assistant",
    content: [{ type: "text", text }],
    text,
    model: null,
    status: "complete",
    inputTokens: 0,
    outputTokens: 0,
    costUsd: 0,
    error: null,
    createdAt: "2026-03-01T09:05:00Z",
    ...fields,
  };
}

function renderView(props: Partial<MessageViewProps> & { message: Message }, client = new FakeApiClient()) {
  const platform = fakePlatform();
  const wrap = (node: ReactNode) => (
    <TransportProvider transport={client}>
      <PlatformProvider adapter={platform}>{node}</PlatformProvider>
    </TransportProvider>
  );
  const view = render(wrap(<MessageView {...props} />));
  return {
    ...view,
    client,
    platform,
    update: (next: MessageViewProps) => view.rerender(wrap(<MessageView {...next} />)),
  };
}

const toastTexts = () => currentToasts().map((entry) => entry.message);
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const noButton = (name: string | RegExp) => expect(screen.queryByRole("button", { name })).toBeNull();

beforeEach(() => {
  URL.createObjectURL = vi.fn(() => "blob:arquivo");
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
  vi.useRealTimers();
});

describe("user messages", () => {
  it("shows an image-only message as its image card without a bubble", () => {
    const image: MessagePart = { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "f1" } };
    renderView({ message: message({ role: "user", content: [image], text: "" }) });
    expect(screen.getByRole("list", { name: "Anexos desta mensagem" })).toBeTruthy();
    expect(document.querySelector(".vn-bubble-user")).toBeNull();
  });

  it("edits in place and sends only a changed, non-empty text", () => {
    const onEdit = vi.fn();
    const user = message({ role: "user", text: "Olá", content: [{ type: "text", text: "Olá" }] });
    renderView({ message: user, onEdit });
    fireEvent.click(button("Editar"));
    const editor = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Editar mensagem" });
    expect(editor.value).toBe("Olá");
    expect(document.activeElement).toBe(editor);
    fireEvent.click(button("Guardar e enviar"));
    expect(onEdit).not.toHaveBeenCalled();

    fireEvent.click(button("Editar"));
    fireEvent.change(screen.getByRole("textbox", { name: "Editar mensagem" }), { target: { value: "   " } });
    fireEvent.click(button("Guardar e enviar"));
    expect(onEdit).not.toHaveBeenCalled();

    fireEvent.click(button("Editar"));
    fireEvent.change(screen.getByRole("textbox", { name: "Editar mensagem" }), { target: { value: " Olá de novo " } });
    fireEvent.click(button("Guardar e enviar"));
    expect(onEdit).toHaveBeenCalledWith(user, "Olá de novo");
    expect(screen.getByText("Olá")).toBeTruthy();
  });
});

describe("branch arrows", () => {
  const branches = (index: number) => ({ siblingIndex: index, siblingCount: 3, siblingIds: ["b1", "b2", "b3"] });

  it.each<[number, string, boolean, boolean]>([
    [0, "1/3", true, false],
    [1, "2/3", false, false],
    [2, "3/3", false, true],
  ])("at branch %d show %s with the ends disabled", (index, count, firstDisabled, lastDisabled) => {
    renderView({ message: message(branches(index)), onSwitchBranch: vi.fn() });
    expect(screen.getByText(count)).toBeTruthy();
    expect(button("Ramo anterior")).toHaveProperty("disabled", firstDisabled);
    expect(button("Ramo seguinte")).toHaveProperty("disabled", lastDisabled);
  });

  it("switches to the neighbouring branch and reports a failed switch", async () => {
    const onSwitchBranch = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new Error("HTTP 500"));
    renderView({ message: message(branches(1)), onSwitchBranch });
    fireEvent.click(button("Ramo seguinte"));
    expect(onSwitchBranch).toHaveBeenLastCalledWith("b3");
    await act(async () => fireEvent.click(button("Ramo anterior")));
    expect(onSwitchBranch).toHaveBeenLastCalledWith("b1");
    expect(toastTexts()).toEqual(["Não foi possível mudar de ramo. Tenta de novo."]);
  });

  it("shows no switcher for a single branch", () => {
    renderView({ message: message({ siblingCount: 1, siblingIds: ["m1"] }), onSwitchBranch: vi.fn() });
    noButton("Ramo anterior");
  });
});

describe("assistant replies", () => {
  it("shows an image reply with its image and Outra versão, but no copy or export", () => {
    const image: MessagePart = { type: "image", mediaType: "image/png", source: { kind: "file", fileId: "f1" } };
    const onRegenerate = vi.fn();
    renderView({
      message: message({ content: [{ type: "text", text: "Imagem criada." }, image], text: "Imagem criada." }),
      onRegenerate,
      onExportDoc: vi.fn(),
      onVerify: vi.fn(),
    });
    expect(screen.queryByText("Imagem criada.")).toBeNull();
    expect(screen.getByRole("button", { name: "Abrir Imagem.png" })).toBeTruthy();
    noButton("Copiar");
    noButton("Exportar como documento");
    noButton("Verificar na web");
    noButton("Vista de leitura");
    fireEvent.click(button("Criar outra versão"));
    expect(onRegenerate).toHaveBeenCalledWith("m1");
  });

  it.each<[number, boolean]>([
    [281, true],
    [280, false],
  ])("a reply of %d characters offers the canvas: %s", (length, offered) => {
    const onOpenCanvas = vi.fn();
    renderView({ message: message({ text: "a".repeat(length) }), onOpenCanvas });
    expect(screen.queryByRole("button", { name: "Abrir no Canvas" }) !== null).toBe(offered);
  });

  it("opens the canvas under the offer's title", () => {
    const onOpenCanvas = vi.fn();
    renderView({ message: message({ text: "Curto.\n[[documento:pdf:Guia]]" }), onOpenCanvas });
    fireEvent.click(button("Abrir no Canvas"));
    expect(onOpenCanvas).toHaveBeenCalledWith("Curto.", "Guia");
  });

  it("turns a document marker into a card that asks for the document and rests while it is made", () => {
    vi.useFakeTimers();
    const onExportDoc = vi.fn();
    renderView({ message: message({ text: "Preparei o guia.\n[[documento:pdf:Guia de reuniões]]" }), onExportDoc });
    expect(screen.queryByText(/\[\[documento/)).toBeNull();
    const card = screen.getByTitle("Descarregar");
    expect(card.textContent).toBe("Guia de reuniõesPDF · toca para descarregar");
    fireEvent.click(card);
    expect(onExportDoc).toHaveBeenCalledWith("pdf", "Guia de reuniões", "Preparei o guia.");
    expect(card.textContent).toContain("PDF · a gerar…");
    expect(card).toHaveProperty("disabled", true);
    act(() => {
      vi.advanceTimersByTime(2500);
    });
    expect(card.textContent).toContain("PDF · toca para descarregar");
  });

  it("exports under the first fitting heading", () => {
    const onExportDoc = vi.fn();
    const text = "## Pl\n### Plano semanal\ncorpo";
    renderView({ message: message({ text }), onExportDoc });
    fireEvent.click(button("Exportar como documento"));
    fireEvent.click(screen.getByRole("menuitem", { name: "Word (.docx)" }));
    expect(onExportDoc).toHaveBeenCalledWith("docx", "Plano semanal", text);
  });

  it("shows the model, the generation time and the time of the message", () => {
    renderView({ message: message({ model: "mock/a", generationMs: 61_400 }), modelLabels: { "mock/a": "Vorn Zell" } });
    expect(screen.getByTitle("Modelo que respondeu").textContent).toBe("Vorn Zell");
    expect(screen.getByTitle("Tempo de geração, incluindo preparação e raciocínio").textContent).toBe("1 min 1 s");
    expect(document.querySelector("time")?.textContent).toMatch(/^\d{2}:\d{2}$/);
  });

  it("names an unknown model Vorn", () => {
    renderView({ message: message({ model: "desconhecido/x" }), modelLabels: {} });
    expect(screen.getByTitle("Modelo que respondeu").textContent).toBe("Vorn");
  });

  it("shows a failed reply's error with a retry and without feedback", () => {
    const onRegenerate = vi.fn();
    renderView({
      message: message({ status: "error", error: null, text: "parcial" }),
      onRegenerate,
      onFeedback: vi.fn(),
    });
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain("A geração falhou.");
    fireEvent.click(within(alert).getByRole("button", { name: "Tentar de novo" }));
    expect(onRegenerate).toHaveBeenCalledWith("m1");
    noButton("Boa resposta");
  });

  it("marks a stopped reply", () => {
    renderView({ message: message({ status: "stopped" }) });
    expect(screen.getByText("parado").className).toBe("vn-stopped-badge");
  });

  it("shows only the task's text for a message that stands for a VornWork task", () => {
    renderView({
      message: message({
        content: [{ type: "text", text: "A tarefa começou.", workTaskId: "t1" }],
        text: "A tarefa começou.",
      }),
      onRegenerate: vi.fn(),
    });
    expect(screen.getByText("A tarefa começou.")).toBeTruthy();
    noButton("Regenerar");
  });
});

describe("while a reply is written", () => {
  const streamed = message({ id: "", text: "", content: [], status: "streaming", createdAt: "" });

  it.each<[string | null, string]>([
    ["A pesquisar na web", "vn-wait-search"],
    ["A pensar no pedido", "vn-wait-think"],
    [null, "vn-wait-think"],
  ])("waits with the %s look", (label, look) => {
    renderView({ message: streamed, streaming: true, streamingText: "", thinkingLabel: label });
    const wait = screen.getByRole("status");
    expect(wait.getAttribute("aria-label")).toBe(label ?? "A pensar");
    expect(wait.querySelector(`.${look}`)).toBeTruthy();
    expect(wait.querySelector(".vn-wait-sat") !== null).toBe(look === "vn-wait-search");
  });

  it("shows the image placeholder while the studio works", () => {
    renderView({ message: streamed, streaming: true, streamingText: "", thinkingLabel: "A iniciar o Vorn Mirelle" });
    expect(screen.getByText("O primeiro pedido pode demorar mais enquanto o estúdio inicia.")).toBeTruthy();
    expect(screen.getByLabelText("Tempo decorrido: 0 s")).toBeTruthy();
  });

  it("renders the text so far with a cursor and no actions", () => {
    renderView({ message: streamed, streaming: true, streamingText: "Primeira parte", onRegenerate: vi.fn() });
    expect(screen.getByText("Primeira parte")).toBeTruthy();
    expect(document.querySelector(".vn-cursor")).toBeTruthy();
    noButton("Regenerar");
  });

  it("offers to answer at once with the other model, once", () => {
    vi.useFakeTimers();
    vi.setSystemTime(100_000);
    const onResponderJa = vi.fn();
    render(
      <ModelStartupNotice
        estado={{
          texto: "O Vorn Zell está a arrancar",
          inicio: 95_000,
          alternativa: { spec: "mock/r", label: "Rápido" },
        }}
        onResponderJa={onResponderJa}
      />,
    );
    expect(screen.getByText("Há 0:05")).toBeTruthy();
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(screen.getByText("Há 0:06")).toBeTruthy();
    expect(screen.getByText("Queres responder já com o Rápido?")).toBeTruthy();
    fireEvent.click(button("Responder já com o Rápido"));
    expect(onResponderJa).toHaveBeenCalledWith("mock/r");
    expect(button("Responder já com o Rápido")).toHaveProperty("disabled", true);
  });
});

describe("feedback", () => {
  it("toggles a rating; pressing the chosen one again sends null", async () => {
    const onFeedback = vi.fn(async () => undefined);
    renderView({ message: message(), onFeedback });
    await act(async () => fireEvent.click(button("Boa resposta")));
    expect(onFeedback).toHaveBeenLastCalledWith({ messageId: "m1", rating: "up" });
    expect(button("Boa resposta").getAttribute("aria-pressed")).toBe("true");
    expect(button("Boa resposta").classList.contains("vn-feedback-ativo")).toBe(true);
    await act(async () => fireEvent.click(button("Boa resposta")));
    expect(onFeedback).toHaveBeenLastCalledWith({ messageId: "m1", rating: null });
    expect(button("Boa resposta").getAttribute("aria-pressed")).toBe("false");
  });

  it("sends a bad rating with no reason, and thanks the user", async () => {
    const onFeedback = vi.fn(async () => undefined);
    renderView({ message: message(), onFeedback });
    await act(async () => fireEvent.click(button("Má resposta")));
    const dialog = screen.getByRole("dialog", { name: "O que correu mal?" });
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: "Enviar" })));
    expect(onFeedback).toHaveBeenLastCalledWith({ messageId: "m1", rating: "down" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(toastTexts()).toEqual(["Obrigado — isto ajuda a melhorar as respostas."]);
  });

  it("restores the previous rating and closes the dialog when saving it fails", async () => {
    const onFeedback = vi
      .fn()
      .mockResolvedValueOnce(undefined)
      .mockRejectedValueOnce(new ErroDoServidor("Avaliações em manutenção.", 503));
    renderView({ message: message(), onFeedback });
    await act(async () => fireEvent.click(button("Boa resposta")));
    await act(async () => fireEvent.click(button("Má resposta")));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(button("Boa resposta").getAttribute("aria-pressed")).toBe("true");
    expect(button("Má resposta").getAttribute("aria-pressed")).toBe("false");
    expect(toastTexts()).toEqual(["Avaliações em manutenção."]);
  });

  it("needs a reason for a report, and keeps the dialog open with the error when it fails", async () => {
    const onFeedback = vi.fn().mockRejectedValueOnce(new Error("")).mockResolvedValueOnce(undefined);
    renderView({ message: message(), onFeedback });
    fireEvent.click(button("Mais ações"));
    fireEvent.click(screen.getByRole("menuitem", { name: "Denunciar resposta" }));
    const dialog = screen.getByRole("dialog", { name: "Denunciar resposta" });
    const report = within(dialog).getByRole("button", { name: "Denunciar" });
    expect(report).toHaveProperty("disabled", true);
    const unsafe = within(dialog).getByRole("radio", { name: "Insegura" });
    fireEvent.click(unsafe);
    fireEvent.click(unsafe);
    expect(unsafe.getAttribute("aria-checked")).toBe("false");
    expect(report).toHaveProperty("disabled", true);
    fireEvent.click(unsafe);
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Comentário (opcional)" }), {
      target: { value: "  dá instruções perigosas  " },
    });

    await act(async () => fireEvent.click(report));
    expect(within(dialog).getByRole("alert").textContent).toBe("Não foi possível enviar. Tenta de novo.");
    await act(async () => fireEvent.click(report));
    expect(onFeedback).toHaveBeenLastCalledWith({
      messageId: "m1",
      rating: null,
      motivo: "insegura",
      comentario: "dá instruções perigosas",
      denuncia: true,
    });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(toastTexts()).toEqual(["Denúncia enviada. Vamos analisar esta resposta."]);
  });

  it("closes the dialog on a press on the backdrop", async () => {
    renderView({ message: message(), onFeedback: vi.fn(async () => undefined) });
    await act(async () => fireEvent.click(button("Má resposta")));
    fireEvent.mouseDown(document.querySelector(".vn-modal-backdrop")!);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("sources", () => {
  const citation = (fields: Partial<CitationPart>): CitationPart => ({
    type: "citation",
    title: "Fonte",
    excerpt: "",
    chunkId: String(Math.random()),
    index: 1,
    ...fields,
  });

  it("links only http and https sources; any other address and documents show as text", () => {
    const citations = [
      citation({ url: "https://www.publico.pt/artigo", title: "Artigo", index: 1, excerpt: "Um excerto." }),
      citation({ url: "javascript:alert(1)", title: "Armadilha", index: 2 }),
      citation({ title: "Relatório.pdf", index: 3, page: 4 }),
    ];
    renderView({ message: message({ content: [{ type: "text", text: "Sim [1]." }, ...citations], text: "Sim [1]." }) });
    const pill = screen.getByTitle("Ver todas as fontes");
    expect(pill.textContent).toBe("Fontes · 3");
    fireEvent.click(pill);
    const dialog = screen.getByRole("dialog", { name: "Fontes" });
    const links = within(dialog).getAllByRole("link");
    expect(links).toHaveLength(1);
    expect(links[0]?.getAttribute("href")).toBe("https://www.publico.pt/artigo");
    expect(links[0]?.getAttribute("rel")).toBe("noopener noreferrer");
    expect(links[0]?.textContent).toBe("[1] Artigopublico.ptUm excerto.");
    expect(within(dialog).getByText("[2] Armadilha").closest("a")).toBeNull();
    expect(within(dialog).getByText("[3] Relatório.pdf · p.4")).toBeTruthy();
    expect(dialog.querySelectorAll('img[src^="/api/favicon"]')).toHaveLength(1);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows a document mark on the pill when every source is a document", () => {
    renderView({
      message: message({ content: [{ type: "text", text: "x" }, citation({ title: "Doc" })], text: "x" }),
    });
    expect(document.querySelector(".vn-src-fav-doc")).toBeTruthy();
  });
});
