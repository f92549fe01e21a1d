import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, dismissToast, TransportContext, type ApiClient, type Platform } from "../../foundation";
import { resetWorkHandoff, startSiteHint, useWorkHandoff, type WorkConnector } from "../../work";
import type { Attachment, Message } from "../records";
import { useChatStore } from "../store/useChatStore";
import { fakePlatform } from "../testing/renderMarkdown";
import type { ChatMode } from "./chatChoices";
import { useWorkMode, type WorkModeInput } from "./useWorkMode";

type Offer = { sessions?: boolean; semSite?: boolean; anexos?: boolean; approvalMode?: "automatico" | "manual" };

function workApi(offer: Offer = {}, conectores: WorkConnector[] = []) {
  return {
    status: vi.fn(() =>
      Promise.resolve({
        available: true,
        sessions: offer.sessions ?? false,
        approvalMode: offer.approvalMode ?? "manual",
        semSite: offer.semSite ?? false,
        anexos: offer.anexos ?? false,
        sandbox: false,
      }),
    ),
    processor: vi.fn(() => Promise.resolve(null)),
    create: vi.fn((_body: Record<string, unknown>): Promise<unknown> =>
      Promise.resolve({ id: "t1", conversationId: "c1" }),
    ),
    read: vi.fn((_id: string): Promise<unknown> => Promise.resolve(null)),
    message: vi.fn((_id: string, _body: Record<string, unknown>): Promise<unknown> => Promise.resolve({})),
    setMode: vi.fn((_id: string, _mode: string) => Promise.resolve()),
    conectores: vi.fn(() => Promise.resolve(conectores)),
  };
}

type Api = ReturnType<typeof workApi>;

function setup(api: Api | undefined, overrides: Partial<WorkModeInput> = {}) {
  const setMode = vi.fn<(mode: ChatMode) => void>();
  const setImageMode = vi.fn<(on: boolean) => void>();
  const platform: Platform = fakePlatform();
  const onConversationCreated = vi.fn();
  const client = { work: api } as unknown as ApiClient;
  const wrapper = ({ children }: { children: ReactNode }) => (
    <TransportContext value={client}>{children}</TransportContext>
  );
  const initial: WorkModeInput = {
    work: api,
    loadConversation: () => Promise.resolve({ messages: [] }),
    platform,
    mode: "work",
    setMode,
    setImageMode,
    openId: null,
    temporary: false,
    model: "auto",
    onConversationCreated,
    ...overrides,
  };
  const view = renderHook((props: WorkModeInput) => useWorkMode(props), { initialProps: initial, wrapper });
  return { ...view, setMode, setImageMode, platform, onConversationCreated, initial };
}

const taskMessage = (taskId: string): Message => ({
  id: "m1",
  conversationId: "c1",
  parentId: null,
  role: "assistant",
  content: [{ type: "text", text: "", workTaskId: taskId }],
  text: "",
  model: null,
  status: "complete",
  inputTokens: 0,
  outputTokens: 0,
  costUsd: 0,
  error: null,
  createdAt: "2026-12-16T10:00:00.000Z",
});

const file: Attachment = { id: "f1", fileName: "a.pdf", mediaType: "application/pdf" };
const settle = () => act(async () => undefined);
const toasts = () => currentToasts().map((entry) => entry.message);

beforeEach(() => {
  useChatStore.getState().reset();
  resetWorkHandoff();
});
afterEach(() => {
  for (const entry of currentToasts()) dismissToast(entry.id);
});

describe("useWorkMode send refusals", () => {
  it.each([
    [
      "without a work API",
      undefined,
      {},
      "Reserva em https://a.pt",
      [],
      "O VornWork não está disponível neste cliente.",
    ],
    [
      "in a temporary conversation",
      {},
      { temporary: true },
      "Reserva em https://a.pt",
      [],
      "Usa uma conversa guardada para acompanhar a tarefa.",
    ],
    [
      "with attachments the service does not take",
      {},
      {},
      "Reserva em https://a.pt",
      [file],
      "O browser cloud ainda não recebe anexos. Retira-os antes de enviar.",
    ],
    ["without a start site, when tasks need one", {}, {}, "Reserva uma mesa", [], startSiteHint],
  ] as const)("%s", async (_name, offer, overrides, text, attachments, error) => {
    const api = offer === undefined ? undefined : workApi(offer);
    const { result } = setup(api, overrides);
    await settle();
    await expect(result.current.send(text, [...attachments])).rejects.toThrow(error);
    if (api) expect(api.create).not.toHaveBeenCalled();
  });
});

describe("useWorkMode new tasks", () => {
  it("starts a task, loads its conversation into the thread and replaces the route", async () => {
    const api = workApi({ sessions: true, approvalMode: "automatico", anexos: true });
    const loaded = [taskMessage("t1")];
    const { result, platform, onConversationCreated } = setup(api, {
      model: "vorn/orvan-2",
      loadConversation: (id) => Promise.resolve(id === "c1" ? { messages: loaded } : {}),
    });
    await settle();
    await act(() => result.current.send("Compra em https://loja.pt/x, vê https://b.pt", [file]));
    expect(api.create.mock.calls[0]?.[0]).toEqual({
      goal: "Compra em https://loja.pt/x, vê https://b.pt",
      url: "https://loja.pt/x",
      sites: ["https://b.pt"],
      brand: "orvan",
      requestId: expect.any(String) as unknown,
      approvalMode: "automatico",
      anexos: ["f1"],
    });
    expect(useChatStore.getState().conversationId).toBe("c1");
    expect(useChatStore.getState().messages).toEqual(loaded);
    expect(platform.replaceUrl).toHaveBeenCalledWith("/chat/c1");
    expect(onConversationCreated).toHaveBeenCalledTimes(1);
  });

  it("reuses the request id for a retry of the same request, and draws a new one for another text", async () => {
    const api = workApi({ semSite: true });
    api.create.mockRejectedValueOnce(new Error("O servidor não respondeu. Tenta de novo."));
    const { result } = setup(api, { openId: "c1" });
    await settle();
    await expect(result.current.send("Pesquisa voos", [])).rejects.toThrow("O servidor não respondeu.");
    await act(() => result.current.send("Pesquisa voos", []));
    await act(() => result.current.send("Pesquisa hotéis", []));
    const ids = api.create.mock.calls.map(([body]) => body.requestId);
    expect(ids[0]).toBe(ids[1]);
    expect(ids[2]).not.toBe(ids[1]);
    expect(api.create.mock.calls[0]?.[0]).toMatchObject({ conversationId: "c1", url: "", sites: [] });
  });

  it.each([
    ["all connected, no site: every connector", null, "Resume o meu dia", { conectores: null }],
    ["chosen ones with a site", ["cal"], "Vê https://a.pt", { conectores: ["cal"] }],
    ["all connected with a site: not sent", null, "Vê https://a.pt", {}],
  ] as const)("connectors: %s", async (_name, chosen, text, expected) => {
    const api = workApi({}, [
      { id: "cal", nome: "Calendário", ligado: true },
      { id: "mail", nome: "Correio", ligado: true },
    ]);
    const { result } = setup(api);
    await waitFor(() => expect(result.current.connected).toHaveLength(2));
    if (chosen !== null) act(() => result.current.chooseConnectors([...chosen]));
    await act(() => result.current.send(text, []));
    const body = api.create.mock.calls[0]?.[0] ?? {};
    expect("conectores" in body ? { conectores: body.conectores } : {}).toEqual(expected);
  });

  it("asks for a start site once every connector was unchosen", async () => {
    const api = workApi({}, [{ id: "cal", nome: "Calendário", ligado: true }]);
    const { result } = setup(api);
    await waitFor(() => expect(result.current.connected).toHaveLength(1));
    act(() => result.current.chooseConnectors([]));
    await expect(result.current.send("Resume o meu dia", [])).rejects.toThrow(startSiteHint);
  });

  it("forgets the connector choice when another conversation opens", async () => {
    const api = workApi({}, [{ id: "cal", nome: "Calendário", ligado: true }]);
    const { result, rerender, initial } = setup(api, { openId: "c1" });
    await waitFor(() => expect(result.current.connected).toHaveLength(1));
    act(() => result.current.chooseConnectors([]));
    expect(result.current.chosenConnectors).toEqual([]);
    rerender({ ...initial, openId: "c2" });
    expect(result.current.chosenConnectors).toBeNull();
  });
});

describe("useWorkMode follow-ups", () => {
  it.each([
    ["a running task gets the text", { status: "running" }, null, "Enviado. O agente lê no próximo passo."],
    [
      "a question gets its answer",
      { status: "question", question: { id: "q1", texto: "Que dia?" } },
      "q1",
      "Resposta enviada ao agente.",
    ],
    [
      "the service's own state counts first",
      { status: "done", estadoTarefa: "approval" },
      null,
      "Enviado. O agente lê no próximo passo.",
    ],
  ] as const)("%s", async (_name, task, perguntaId, toast) => {
    const api = workApi({ anexos: true });
    api.read.mockResolvedValue({ id: "t1", sessionId: "s1", ...task });
    useChatStore.getState().setThread("c1", [taskMessage("t1")]);
    const { result } = setup(api, { openId: "c1" });
    await settle();
    await act(() => result.current.send("Amanhã", [file]));
    expect(api.read).toHaveBeenCalledWith("t1");
    expect(api.message.mock.calls[0]?.[0]).toBe("s1");
    expect(api.message.mock.calls[0]?.[1]).toEqual({
      texto: "Amanhã",
      requestId: expect.any(String) as unknown,
      anexos: ["f1"],
      ...(perguntaId !== null ? { perguntaId } : {}),
    });
    expect(api.create).not.toHaveBeenCalled();
    expect(toasts()).toContain(toast);
  });

  it("starts a new task in the conversation once its task has ended, without asking for a site", async () => {
    const api = workApi({ sessions: true, anexos: true });
    api.read.mockResolvedValue({ id: "t1", sessionId: "s1", status: "done" });
    useChatStore.getState().setThread("c1", [taskMessage("t1")]);
    const { result } = setup(api, { openId: "c1" });
    await settle();
    await act(() => result.current.send("Agora o mesmo para amanhã", []));
    expect(api.message).not.toHaveBeenCalled();
    expect(api.create.mock.calls[0]?.[0]).toMatchObject({ url: "", conversationId: "c1", approvalMode: "manual" });
  });
});

describe("useWorkMode hand-off", () => {
  const handoff = { conversationId: "c1", sessionId: "s1", modo: "manual", ativa: true, pergunta: false } as const;

  it("turns a chat into work mode the first time its conversation's task hands off, and only then", async () => {
    const { rerender, setMode, setImageMode, initial } = setup(workApi(), { mode: "chat", openId: "c1" });
    act(() => useWorkHandoff.getState().publicar(handoff));
    expect(setMode).toHaveBeenCalledWith("work");
    expect(setImageMode).toHaveBeenCalledWith(false);
    setMode.mockClear();
    rerender({ ...initial, mode: "chat" });
    act(() => useWorkHandoff.getState().publicar({ ...handoff, ativa: false }));
    expect(setMode).not.toHaveBeenCalled();
    await settle();
  });

  it("changes the session's mode on the service, then in the hand-off; a failure says so", async () => {
    const api = workApi({ sessions: true });
    useWorkHandoff.getState().publicar(handoff);
    const { result } = setup(api, { openId: "c1" });
    await settle();
    expect(result.current.approvalMode).toBe("manual");
    await act(async () => result.current.onApprovalMode("automatico"));
    expect(api.setMode).toHaveBeenCalledWith("s1", "automatico");
    expect(useWorkHandoff.getState().atual?.modo).toBe("automatico");
    expect(result.current.approvalMode).toBe("automatico");

    api.setMode.mockRejectedValueOnce(new Error(""));
    await act(async () => result.current.onApprovalMode("manual"));
    expect(useWorkHandoff.getState().atual?.modo).toBe("automatico");
    expect(toasts()).toContain("Não foi possível mudar o modo de aprovação.");
  });
});
