import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PlatformContext, TransportContext, type ApiClient, type Platform } from "../../foundation";
import { installVisibility, removeVisibility, setVisibility } from "../testing/pageVisibility";
import type { TaskViewApi } from "./taskViewApi";
import { WorkTaskView } from "./WorkTaskView";

const settle = () => act(async () => undefined);
const advance = (ms: number) => act(async () => vi.advanceTimersByTimeAsync(ms));

type Raw = Record<string, unknown>;

/** An event stream the test feeds; `end` finishes it normally, `fail` breaks it. */
function feed() {
  let push: ((value: IteratorResult<unknown>) => void) | null = null;
  let fail: ((error: Error) => void) | null = null;
  const queue: IteratorResult<unknown>[] = [];
  const iterable: AsyncIterable<unknown> = {
    [Symbol.asyncIterator]: () => ({
      next: () => {
        const ready = queue.shift();
        if (ready) return Promise.resolve(ready);
        return new Promise<IteratorResult<unknown>>((resolve, reject) => {
          push = resolve;
          fail = reject;
        });
      },
    }),
  };
  const give = (item: IteratorResult<unknown>) => {
    const resolve = push;
    push = null;
    if (resolve) resolve(item);
    else queue.push(item);
  };
  return {
    iterable,
    send: async (event: unknown) => {
      give({ value: event, done: false });
      await settle();
    },
    end: async () => {
      give({ value: undefined, done: true });
      await settle();
    },
    fail: async () => {
      fail?.(new Error("cortado"));
      await settle();
    },
  };
}

const ev = (seq: number, tipo: string, fields: Raw = {}) => ({ seq, tipo, em: "2026-12-16T10:00:00.000Z", ...fields });

/** A service with one task whose record, session and events the test changes. */
function service(initial: Raw) {
  let task: Raw | null = { id: "t1", goal: "Preencher o formulário", ...initial };
  let session: Raw = { id: "s1", tarefa: "t1", estado: "running" };
  let events: Raw[] = [];
  let readFails = false;
  const streams: ReturnType<typeof feed>[] = [];
  const work = {
    read: vi.fn(async () => {
      if (readFails) throw new Error("rede");
      return task;
    }),
    decide: vi.fn(async () => undefined),
    session: vi.fn(async (_id: string, after = 0) => ({
      sessao: session,
      eventos: events.filter((event) => (event.seq as number) > after),
    })),
    events: vi.fn((_id: string, _after: number) => {
      const stream = feed();
      streams.push(stream);
      return stream.iterable;
    }),
    message: vi.fn(async (): Promise<unknown> => ({ entregue: "agora" })),
    continue: vi.fn(async () => ({})),
  };
  const api: TaskViewApi = { work };
  return {
    api,
    work,
    streams,
    setTask: (next: Raw | null) => {
      task = next === null ? null : { id: "t1", goal: "Preencher o formulário", ...next };
    },
    setSession: (next: Raw) => {
      session = { id: "s1", tarefa: "t1", ...next };
    },
    setEvents: (next: Raw[]) => {
      events = next;
    },
    failReads: (on: boolean) => {
      readFails = on;
    },
  };
}

function show(api: TaskViewApi, platform: Platform | null = null) {
  return render(
    <TransportContext.Provider value={api as unknown as ApiClient}>
      <PlatformContext.Provider value={platform}>
        <WorkTaskView id="t1" fallback="A tarefa começou." />
      </PlatformContext.Provider>
    </TransportContext.Provider>,
  );
}

const pending = { id: "p1", action: "click", label: "Enviar o formulário", site: "exemplo.pt", classe: "escrita" };

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: false });
  installVisibility("visible");
  document.title = "VadiVari";
});
afterEach(() => {
  vi.useRealTimers();
  removeVisibility();
});

describe("WorkTaskView polling", () => {
  it.each<[string, Raw, DocumentVisibilityState, number]>([
    ["without a session, visible", { status: "running", sessionId: null }, "visible", 2500],
    ["with a session, visible", { status: "running", sessionId: "s1" }, "visible", 5000],
    ["hidden", { status: "running", sessionId: null }, "hidden", 30000],
    ["interrupted", { status: "interrupted", sessionId: null }, "visible", 15000],
  ])("reads %s every %s ms", async (_name, task, visibility, interval) => {
    installVisibility(visibility);
    const svc = service(task);
    svc.work.events.mockImplementation(() => feed().iterable);
    show(svc.api);
    await settle();
    expect(svc.work.read).toHaveBeenCalledTimes(1);
    await advance(interval - 1);
    expect(svc.work.read).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(svc.work.read).toHaveBeenCalledTimes(2);
  });

  it("stops once the task record has ended", async () => {
    const svc = service({ status: "done", sessionId: null, result: "Feito." });
    show(svc.api);
    await settle();
    await advance(60000);
    expect(svc.work.read).toHaveBeenCalledTimes(1);
    expect(screen.getByText("Feito.")).toBeTruthy();
  });

  it("backs off 1, 2, 5, 10 and 30 s after failed reads, showing the offline notice until a read succeeds", async () => {
    const svc = service({ status: "running", sessionId: null });
    svc.failReads(true);
    show(svc.api);
    await settle();
    expect(screen.getByText("A tarefa começou.")).toBeTruthy();
    expect(screen.getByText("Sem ligação — a tentar de novo")).toBeTruthy();
    for (const wait of [1000, 2000, 5000, 10000]) {
      const before = svc.work.read.mock.calls.length;
      await advance(wait - 1);
      expect(svc.work.read).toHaveBeenCalledTimes(before);
      await advance(1);
      expect(svc.work.read).toHaveBeenCalledTimes(before + 1);
    }
    svc.failReads(false);
    await advance(29999);
    expect(screen.getByText("Sem ligação — a tentar de novo")).toBeTruthy();
    await advance(1);
    expect(screen.queryByText("Sem ligação — a tentar de novo")).toBeNull();
    expect(screen.getByText("A trabalhar")).toBeTruthy();
  });

  it("keeps the message text for a task answered 404 and does not read it again on a return to the page", async () => {
    const svc = service({});
    svc.setTask(null);
    show(svc.api);
    await settle();
    await advance(60000);
    setVisibility("hidden");
    await advance(1000);
    setVisibility("visible");
    await advance(60000);
    expect(svc.work.read).toHaveBeenCalledTimes(1);
    expect(screen.getByText("A tarefa começou.")).toBeTruthy();
  });

  it("keeps what it shows when the task is deleted while open (404), and stops reading", async () => {
    const svc = service({ status: "running", sessionId: null, steps: ["Abrir o site"] });
    show(svc.api);
    await settle();
    expect(screen.getByText("Abrir o site")).toBeTruthy();
    svc.setTask(null);
    await advance(2500);
    await advance(60000);
    expect(svc.work.read).toHaveBeenCalledTimes(2);
    expect(screen.getByText("Abrir o site")).toBeTruthy();
    expect(screen.getByText("A trabalhar")).toBeTruthy();
  });
});

describe("WorkTaskView events", () => {
  async function following() {
    const svc = service({ status: "running", sessionId: "s1" });
    svc.setEvents([ev(1, "passo", { texto: "A abrir exemplo.pt" })]);
    show(svc.api);
    await settle();
    await settle();
    return svc;
  }

  it("shows an event that arrives twice once, takes gaps in seq, and asks after the highest seq", async () => {
    const svc = await following();
    expect(svc.work.session).toHaveBeenCalledWith("s1", 0);
    expect(svc.work.events).toHaveBeenCalledWith("s1", 1, expect.anything());
    const stream = svc.streams[0]!;
    await stream.send(ev(2, "passo", { texto: "Li a página" }));
    await stream.send(ev(2, "passo", { texto: "Li a página" }));
    await stream.send(ev(7, "passo", { texto: "Preenchi o nome" }));
    await stream.send({ seq: "oito", tipo: "passo", em: "" });
    expect(screen.getAllByText("Li a página")).toHaveLength(1);
    expect(screen.getByText("Preenchi o nome")).toBeTruthy();
    // A stream that ends without saying the task ended is read again 2.5 s later, from the last seq.
    await stream.end();
    await advance(2499);
    expect(svc.work.events).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(svc.work.events).toHaveBeenLastCalledWith("s1", 7, expect.anything());
  });

  it("reads the session instead after three broken streams", async () => {
    const svc = await following();
    await svc.streams[0]!.fail();
    await advance(1000);
    await svc.streams[1]!.fail();
    await advance(2000);
    await svc.streams[2]!.fail();
    const sessionReads = svc.work.session.mock.calls.length;
    svc.setEvents([ev(1, "passo", { texto: "A abrir exemplo.pt" }), ev(4, "passo", { texto: "Sem stream" })]);
    await advance(3000);
    expect(svc.work.events).toHaveBeenCalledTimes(3);
    expect(svc.work.session.mock.calls.length).toBeGreaterThan(sessionReads);
    expect(screen.getByText("Sem stream")).toBeTruthy();
  });

  it("ends the working state when the events say done, taking the final message as the result", async () => {
    const svc = await following();
    const stream = svc.streams[0]!;
    await stream.send(ev(2, "mensagem", { autor: "agente", final: true, texto: "O formulário foi enviado." }));
    await stream.send(ev(3, "estado", { estado: "done" }));
    expect(screen.getByText("Concluída")).toBeTruthy();
    expect(screen.getByText("O formulário foi enviado.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Parar tarefa" })).toBeNull();
    // The record still says running: polling goes on at the working cadence.
    const reads = svc.work.read.mock.calls.length;
    await advance(5000);
    expect(svc.work.read.mock.calls.length).toBeGreaterThan(reads);
  });

  it("does not end for another task's end in the same session", async () => {
    const svc = await following();
    await svc.streams[0]!.send(ev(2, "estado", { estado: "done", tarefa: "t0" }));
    expect(screen.getByText("A trabalhar")).toBeTruthy();
  });

  it("reads the task once, 700 ms after a burst of events that ask for it", async () => {
    const svc = await following();
    const reads = svc.work.read.mock.calls.length;
    await svc.streams[0]!.send(ev(2, "aprovacao", {}));
    await svc.streams[0]!.send(ev(3, "captura", {}));
    await advance(699);
    expect(svc.work.read).toHaveBeenCalledTimes(reads);
    await advance(1);
    expect(svc.work.read).toHaveBeenCalledTimes(reads + 1);
  });
});

describe("WorkTaskView actions", () => {
  it("approves with the ticket, reads the task again, and sets and clears the title's badge while hidden", async () => {
    const svc = service({ status: "approval", sessionId: "s1", pending });
    installVisibility("hidden");
    show(svc.api);
    await settle();
    await settle();
    expect(document.title).toBe("(1) À espera de ti · VadiVari");
    svc.setTask({ status: "running", sessionId: "s1" });
    fireEvent.click(screen.getByRole("button", { name: "Permitir" }));
    await settle();
    expect(svc.work.decide).toHaveBeenCalledWith("t1", "approve", "p1", {});
    await settle();
    expect(screen.queryByRole("button", { name: "Permitir" })).toBeNull();
    expect(document.title).toBe("VadiVari");
  });

  it("shows the service's message when a decision fails and keeps the card", async () => {
    const svc = service({ status: "approval", sessionId: "s1", pending });
    svc.work.decide.mockRejectedValueOnce(new Error("Aprovação inválida ou já utilizada."));
    show(svc.api);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Recusar" }));
    await settle();
    expect(screen.getByRole("alert").textContent).toContain("Aprovação inválida ou já utilizada.");
    expect(screen.getByRole("button", { name: "Permitir" })).toBeTruthy();
  });

  it("keeps the typed answer when sending it fails, and sends it with the question's id", async () => {
    const svc = service({ status: "question", sessionId: "s1", question: { id: "q1", texto: "Qual é o NIF?" } });
    svc.work.message.mockRejectedValueOnce(new Error(""));
    show(svc.api);
    await settle();
    const field = screen.getByRole("textbox");
    fireEvent.change(field, { target: { value: "123456789" } });
    fireEvent.click(screen.getByRole("button", { name: "Responder" }));
    await settle();
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível enviar.");
    expect((field as HTMLInputElement).value).toBe("123456789");
    fireEvent.click(screen.getByRole("button", { name: "Responder" }));
    await settle();
    expect(svc.work.message).toHaveBeenLastCalledWith(
      "s1",
      expect.objectContaining({ texto: "123456789", perguntaId: "q1" }),
    );
    expect(screen.getByText("Resposta enviada.")).toBeTruthy();
  });

  it("stops on Ctrl+. even while typing, and notifies when the task comes to need the user", async () => {
    const shown: string[] = [];
    vi.stubGlobal(
      "Notification",
      Object.assign(
        function (this: unknown, _title: string, options: { body: string }) {
          shown.push(options.body);
        },
        { permission: "granted" },
      ),
    );
    localStorage.setItem("vadivari.work.avisos-browser", "1");
    try {
      const svc = service({ status: "running", sessionId: null });
      installVisibility("hidden");
      show(svc.api);
      await settle();
      svc.setTask({ status: "approval", sessionId: null, pending });
      await advance(30000);
      expect(shown).toEqual(["Uma ação precisa da tua aprovação."]);
      installVisibility("visible");
      const field = document.createElement("input");
      document.body.append(field);
      field.focus();
      fireEvent.keyDown(window, { key: ".", ctrlKey: true });
      await settle();
      expect(svc.work.decide).toHaveBeenCalledWith("t1", "stop", "p1", {});
      field.remove();
    } finally {
      vi.unstubAllGlobals();
      localStorage.clear();
    }
  });

  it("offers the result's actions once done: copy shows «Copiado» for 1.5 s, export downloads through the platform", async () => {
    const svc = service({ status: "done", sessionId: "s1", result: "Resultado final." });
    const platform = {
      navigate: vi.fn(),
      replaceUrl: vi.fn(),
      pathname: "/",
      copyText: vi.fn(async () => undefined),
      saveBlob: vi.fn(async () => undefined),
      download: vi.fn(),
    };
    show(svc.api, platform);
    await settle();
    const group = screen.getByRole("group", { name: "Resultado" });
    fireEvent.click(screen.getByRole("button", { name: "Copiar" }));
    await settle();
    expect(platform.copyText).toHaveBeenCalledWith("Resultado final.");
    expect(group.textContent).toContain("Copiado");
    await advance(1500);
    expect(group.textContent).not.toContain("Copiado");
    fireEvent.click(screen.getByRole("button", { name: "Exportar" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "PDF" }));
    expect(platform.download).toHaveBeenCalledWith("/api/work/tasks/t1/resultado?formato=pdf");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("button", { name: "Continuar" })).toBeTruthy();
  });

  it.each<[string, unknown]>([
    ["a page that is not a text", { controlador: "agente", pedido: { motivo: "Confirma o código" }, pagina: 42 }],
    ["a state that is not an object", "assumido"],
  ])("keeps working when the take-over answers %s", async (_name, estado) => {
    const svc = service({ status: "running", sessionId: "s1", controlo: { motivo: "Confirma o código" } });
    const silent = { [Symbol.asyncIterator]: () => ({ next: () => new Promise<never>(() => undefined) }) };
    const workLive = {
      connect: vi.fn(() => silent),
      command: vi.fn(async () => ({ estado })),
      keyframes: vi.fn(async () => []),
      keyframe: vi.fn(async () => new Blob()),
    };
    show({ ...svc.api, workLive });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Assumir o browser" }));
    await settle();
    expect(workLive.command).toHaveBeenCalledWith("t1", { tipo: "assumir" });
    expect(document.querySelector("[data-work-task='t1']")?.getAttribute("data-estado")).toBe("running");
    expect(screen.getAllByText("Confirma o código").length).toBeGreaterThan(0);
  });
});

describe("WorkTaskView result", () => {
  it("shows the answer being written while working, and the final answer in its place once done", async () => {
    const svc = service({ status: "running", sessionId: "s1" });
    show(svc.api);
    await settle();
    await settle();
    const stream = svc.streams[0]!;
    await stream.send(ev(1, "resposta", { id: "r1", desde: 0, texto: "O preço mais " }));
    await stream.send(ev(2, "resposta", { id: "r1", desde: 13, texto: "baixo é 20 €" }));
    const draft = screen.getByText("O preço mais baixo é 20 €").closest("[aria-busy]");
    expect(draft?.textContent).toContain("A escrever…");
    await stream.send(ev(3, "mensagem", { autor: "agente", final: true, texto: "O preço é 19 €." }));
    await stream.send(ev(4, "estado", { estado: "done" }));
    expect(screen.getByText("O preço é 19 €.")).toBeTruthy();
    expect(screen.queryByText("A escrever…")).toBeNull();
    expect(document.querySelector("[aria-busy]")).toBeNull();
  });

  it("links the numbered sources, says what may be missing, and offers the suggested document", async () => {
    const svc = service({
      status: "done",
      sessionId: "s1",
      result: "A loja A é mais barata [1], a B não [2].\n\n## Fontes\n1. [Loja A](https://a.pt/preco)",
      verificacao: { lacunas: ["Portes de envio", " ", "Garantia"] },
      sugestao: "docx",
    });
    svc.setSession({ estado: "done" });
    show(svc.api);
    await settle();
    await settle();
    const link = screen.getByRole("link", { name: "[1]" });
    expect(link.getAttribute("href")).toBe("https://a.pt/preco");
    expect(screen.queryByRole("link", { name: "[2]" })).toBeNull();
    expect(screen.getByText("Pode faltar: Portes de envio; Garantia")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Criar documento Word" }));
    await settle();
    expect(svc.work.message).toHaveBeenCalledWith(
      "s1",
      expect.objectContaining({ texto: "Cria um documento Word (docx) bem formatado com este resultado." }),
    );
  });

  it.each<[string, Raw, Raw[], string, "status" | "alert"]>([
    [
      "a partial stop says what was created and drops «nothing created»",
      { status: "error", error: "Parei: o limite chegou.\nNão foi criado nenhum ficheiro." },
      [
        ev(1, "ficheiro", { id: "f1", nome: "a.pdf", mime: "application/pdf" }),
        ev(2, "ficheiro", { id: "f2", nome: "b.png", mime: "image/png" }),
      ],
      "1 imagem e 1 ficheiro criados. O limite chegou.",
      "status",
    ],
    [
      "a done note with an outcome's text",
      { status: "done", result: "Feito.", resumo: "imagens_parciais" },
      [ev(1, "ficheiro", { id: "f1", nome: "a.png", mime: "image/png" })],
      "1 imagem criada. Algumas imagens não foram criadas.",
      "status",
    ],
    [
      "an error with nothing made stays an alert",
      { status: "error", error: "A página não abriu." },
      [],
      "A página não abriu.",
      "alert",
    ],
  ])("%s", async (_name, task, events, text, role) => {
    const svc = service({ sessionId: "s1", ...task });
    svc.setSession({ estado: task.status });
    svc.setEvents(events);
    show(svc.api);
    await settle();
    await settle();
    const note = screen.getAllByRole(role).find((element) => element.textContent === text);
    expect(note).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Criar documento Word" })).toBeNull();
  });

  it.each<[string, Raw, string, string[]]>([
    [
      "the result label",
      { status: "done", result: "Feito.", resultLabel: "Texto tirado de exemplo.pt." },
      "Conteúdo obtido das páginas — confirma os dados antes de os usar",
      ["Texto tirado de exemplo.pt."],
    ],
    [
      "the processor",
      { status: "running", processor: { model: "Modelo X", base: "UE", providers: ["Alfa", "Beta"] } },
      "As páginas são processadas por Modelo X",
      [
        "Podes sair: a tarefa continua na cloud e avisamos-te no fim.",
        "As páginas desta tarefa são enviadas a Modelo X (UE) · fornecedores: Alfa, Beta · origem dos modelos",
      ],
    ],
    [
      "working",
      { status: "running" },
      "Podes sair: a tarefa continua na cloud",
      ["Podes sair: a tarefa continua na cloud e avisamos-te no fim."],
    ],
  ])("the collapsed note of %s", async (_name, task, summary, body) => {
    const svc = service({ sessionId: null, ...task });
    svc.work.events.mockImplementation(() => feed().iterable);
    const { container } = show(svc.api);
    await settle();
    const note = container.querySelector(".vn-work-note");
    expect(note?.querySelector("summary")?.textContent).toBe(summary);
    expect([...(note?.querySelectorAll(":scope > p") ?? [])].map((p) => p.textContent)).toEqual(body);
  });

  it("shows no note once done without a label or a processor", async () => {
    const svc = service({ status: "done", sessionId: null, result: "Feito." });
    const { container } = show(svc.api);
    await settle();
    expect(container.querySelector(".vn-work-note")).toBeNull();
  });
});
