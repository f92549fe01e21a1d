import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LibraryPage } from "./LibraryPage";
import type { LibraryDocument } from "./libraryDocuments";

const serverUrl = "https://servico.exemplo";
const shell = {
  activePath: "/library",
  user: { name: "Ana", email: "ana@exemplo.pt" },
  onNavigate: vi.fn(),
  onSignOut: vi.fn(),
};

const documents: LibraryDocument[] = [
  {
    id: "d1",
    title: "Relatório anual",
    fileAsset: { fileName: "relatorio.pdf", bytes: 2048 },
    status: "ready",
    chunkCount: 12,
    createdAt: "2026-03-04T10:00:00Z",
    conversationId: "c7",
  },
  {
    id: "d2",
    title: "notas de reunião",
    fileAsset: { fileName: "ATA-MARÇO.docx", bytes: 0 },
    status: "embedding",
    chunkCount: 4,
    createdAt: "2026-03-05T10:00:00Z",
  },
  {
    id: "d3",
    title: "Folha de custos",
    fileAsset: { fileName: "custos.xlsx", bytes: 1048577 },
    status: "failed",
    chunkCount: 0,
    createdAt: "2026-03-06T10:00:00Z",
  },
];

type Request = { url: string; method: string; headers: Headers; body: string | null };
type Answer = () => Response | Promise<Response>;

let answerList: Answer;
let answerDelete: Answer;
let requests: Request[];

function fakeFetch(input: string | URL, init: RequestInit = {}): Promise<Response> {
  const method = init.method ?? "GET";
  const body = typeof init.body === "string" ? init.body : null;
  requests.push({ url: String(input), method, headers: new Headers(init.headers), body });
  if (init.signal?.aborted) return Promise.reject(new DOMException("aborted", "AbortError"));
  return Promise.resolve(method === "DELETE" ? answerDelete() : answerList());
}

beforeEach(() => {
  vi.useFakeTimers();
  answerList = () => Response.json({ documents });
  answerDelete = () => new Response(null, { status: 204 });
  requests = [];
  vi.stubGlobal("fetch", vi.fn(fakeFetch));
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

/** Lets pending answers reach the page. */
async function settle() {
  for (let i = 0; i < 5; i++) await act(() => Promise.resolve());
}

async function openPage() {
  const onUnauthorized = vi.fn();
  const onOpenConversation = vi.fn();
  const view = render(
    <LibraryPage
      serverUrl={serverUrl}
      token="tok"
      onUnauthorized={onUnauthorized}
      onOpenConversation={onOpenConversation}
      shell={shell}
    />,
  );
  await settle();
  return { ...view, onUnauthorized, onOpenConversation };
}

const item = (title: string) => {
  const found = screen.getByText(title).closest("li");
  if (!found) throw new Error(`no item ${title}`);
  return within(found);
};
const deleteButton = (title: string) => item(title).getByRole("button", { name: /^Apagar/ });
const count = () => document.querySelector(".vn-lib-count")?.textContent;
const titles = () => Array.from(document.querySelectorAll(".vn-lib-title"), (node) => node.textContent);
const deletes = () => requests.filter((request) => request.method === "DELETE");

describe("LibraryPage loading", () => {
  it("lists the documents in the answer's order with their meta line, badge and link", async () => {
    const { onOpenConversation } = await openPage();
    expect(requests[0]?.url).toBe(`${serverUrl}/api/documents`);
    expect(requests[0]?.headers.get("authorization")).toBe("Bearer tok");
    expect(titles()).toEqual(["Relatório anual", "notas de reunião", "Folha de custos"]);
    expect(count()).toBe("3 documentos");
    expect(item("Relatório anual").getByText(/^2 KB · 12 excertos · /)).toBeTruthy();
    expect(item("notas de reunião").getByText(/^1 KB · \d/)).toBeTruthy();
    expect(item("notas de reunião").getByText("a indexar").className).toBe("vn-lib-badge");
    expect(item("Folha de custos").getByText("falhou").className).toBe("vn-lib-badge-fail");
    expect(item("Folha de custos").getByText(/^1,0 MB/)).toBeTruthy();
    expect(item("notas de reunião").queryByRole("button", { name: "abrir conversa" })).toBeNull();
    fireEvent.click(item("Relatório anual").getByRole("button", { name: "abrir conversa" }));
    expect(onOpenConversation).toHaveBeenCalledWith("c7");
  });

  it.each([
    [
      "an empty list",
      () => Response.json({ documents: [] }),
      "0 documentos",
      "Ainda não há documentos. Anexa um ficheiro numa conversa para começar.",
    ],
    [
      "a failed list",
      () => new Response("{}", { status: 500 }),
      "A carregar…",
      "Não foi possível carregar a biblioteca.",
    ],
    [
      "an answer without a list",
      () => Response.json({ items: [] }),
      "A carregar…",
      "Não foi possível carregar a biblioteca.",
    ],
    [
      "a network failure",
      () => Promise.reject(new TypeError("Failed to fetch")),
      "A carregar…",
      "Não foi possível carregar a biblioteca.",
    ],
  ])("%s shows its note", async (_, answer: Answer, counted, note) => {
    answerList = answer;
    await openPage();
    expect(count()).toBe(counted);
    expect(screen.getByText(note)).toBeTruthy();
    expect(screen.queryByText("A carregar…", { selector: "p" })).toBeNull();
  });

  it("says it is loading until the answer comes", async () => {
    let release: (response: Response) => void = () => undefined;
    answerList = () => new Promise((resolve) => (release = resolve));
    await openPage();
    expect(count()).toBe("A carregar…");
    expect(screen.getByText("A carregar…", { selector: "p" })).toBeTruthy();
    release(Response.json({ documents }));
    await settle();
    expect(count()).toBe("3 documentos");
  });

  it("signs out on a 401 and shows nothing more", async () => {
    answerList = () => new Response("{}", { status: 401 });
    const { onUnauthorized } = await openPage();
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(document.querySelector(".vn-lib-list")).toBeNull();
  });

  it("drops an answer that comes after the page closed", async () => {
    let release: (response: Response) => void = () => undefined;
    answerList = () => new Promise((resolve) => (release = resolve));
    const { unmount, onUnauthorized } = await openPage();
    unmount();
    release(new Response("{}", { status: 401 }));
    await settle();
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("shows a long title with markup as plain text", async () => {
    const long = `<b>negrito</b><img src=x onerror="alert(1)">${"x".repeat(10000)}`;
    answerList = () => Response.json({ documents: [{ ...documents[0], title: long }] });
    await openPage();
    const title = document.querySelector(".vn-lib-title");
    expect(title?.textContent).toBe(long);
    expect(title?.children).toHaveLength(0);
    expect(document.querySelector("img, b")).toBeNull();
  });
});

describe("LibraryPage search", () => {
  it.each([
    ["RELATÓRIO", ["Relatório anual"], "1 documentos"],
    ["ata-março", ["notas de reunião"], "1 documentos"],
    ["de", ["notas de reunião", "Folha de custos"], "2 documentos"],
    ["orçamento", [], "0 documentos"],
  ])("%j keeps %j", async (search, kept, counted) => {
    await openPage();
    fireEvent.change(screen.getByRole("searchbox", { name: "Pesquisar documentos" }), { target: { value: search } });
    expect(titles()).toEqual(kept);
    expect(count()).toBe(counted);
    expect(screen.queryByText("Nenhum documento corresponde à pesquisa.") !== null).toBe(kept.length === 0);
  });
});

describe("LibraryPage delete", () => {
  it("arms on the first press, only the last armed item, and disarms itself after three seconds", async () => {
    await openPage();
    fireEvent.click(deleteButton("Relatório anual"));
    expect(deleteButton("Relatório anual").textContent).toBe("Apagar mesmo?");
    expect(deleteButton("Relatório anual").className).toBe("vn-lib-del-armed");
    act(() => {
      vi.advanceTimersByTime(2000);
    });
    fireEvent.click(deleteButton("Folha de custos"));
    expect(deleteButton("Relatório anual").textContent).toBe("Apagar");
    expect(deleteButton("Relatório anual").className).toBe("vn-lib-del");
    expect(deleteButton("Folha de custos").textContent).toBe("Apagar mesmo?");
    // The newly armed one has its own three seconds.
    act(() => {
      vi.advanceTimersByTime(2999);
    });
    expect(deleteButton("Folha de custos").textContent).toBe("Apagar mesmo?");
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(deleteButton("Folha de custos").textContent).toBe("Apagar");
    // After disarming, the next press only arms again.
    fireEvent.click(deleteButton("Folha de custos"));
    expect(deleteButton("Folha de custos").textContent).toBe("Apagar mesmo?");
    expect(deletes()).toEqual([]);
  });

  it("deletes on the armed press and drops the item", async () => {
    await openPage();
    fireEvent.click(deleteButton("notas de reunião"));
    fireEvent.click(deleteButton("notas de reunião"));
    await settle();
    expect(deletes()).toHaveLength(1);
    const [request] = deletes();
    expect(request?.url).toBe(`${serverUrl}/api/documents`);
    expect(request?.headers.get("content-type")).toBe("application/json");
    expect(request?.headers.get("authorization")).toBe("Bearer tok");
    expect(JSON.parse(request?.body ?? "null")).toEqual({ id: "d2" });
    expect(titles()).toEqual(["Relatório anual", "Folha de custos"]);
    expect(count()).toBe("2 documentos");
  });

  it("cannot arm a document again while its delete is on the way, so it goes out once", async () => {
    let release: (response: Response) => void = () => undefined;
    answerDelete = () => new Promise((resolve) => (release = resolve));
    await openPage();
    fireEvent.click(deleteButton("Relatório anual"));
    fireEvent.click(deleteButton("Relatório anual"));
    await settle();
    const button = deleteButton("Relatório anual") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.click(button);
    fireEvent.click(button);
    expect(button.textContent).toBe("Apagar");
    expect(deletes()).toHaveLength(1);
    release(new Response(null, { status: 204 }));
    await settle();
    expect(titles()).toEqual(["notas de reunião", "Folha de custos"]);
  });

  it.each([
    ["a refusal", () => new Response("{}", { status: 500 })],
    ["a network failure", () => Promise.reject(new TypeError("Failed to fetch"))],
  ])("keeps the item after %s and says so until the page is opened again", async (_, answer: Answer) => {
    answerDelete = answer;
    const first = await openPage();
    fireEvent.click(deleteButton("Relatório anual"));
    fireEvent.click(deleteButton("Relatório anual"));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Não foi possível apagar o documento. Tenta novamente.");
    expect(titles()).toEqual(["Relatório anual", "notas de reunião", "Folha de custos"]);
    expect((deleteButton("Relatório anual") as HTMLButtonElement).disabled).toBe(false);
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(screen.getByRole("alert")).toBeTruthy();
    first.unmount();
    await openPage();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("signs out when the delete answers 401", async () => {
    answerDelete = () => new Response("{}", { status: 401 });
    const { onUnauthorized } = await openPage();
    fireEvent.click(deleteButton("Folha de custos"));
    fireEvent.click(deleteButton("Folha de custos"));
    await settle();
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
  });
});
