import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { GlobalSearchDialog } from "./GlobalSearchDialog";
import { deferred, fakeService, json, renderWithServices, type FakeService } from "./testing/fakeService";

let service: FakeService;
let answers: Map<string, ReturnType<typeof deferred<Response>>>;

beforeEach(() => {
  vi.useFakeTimers();
  answers = new Map();
  service = fakeService({
    "GET /api/search": (request) => {
      const query = new URL(request.url).searchParams.get("q") ?? "";
      const answer = deferred<Response>();
      answers.set(query, answer);
      return answer.promise;
    },
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const searched = () => service.calls("GET", "/api/search").map((call) => new URL(call.url).searchParams.get("q"));
const field = () => screen.getByRole("searchbox", { name: "Pesquisar em todas as conversas…" });
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });
const settle = async (query: string, body: unknown) => {
  await act(async () => answers.get(query)?.resolve(json(body)));
};

function renderSearch(inicial = "") {
  const onOpen = vi.fn();
  const onClose = vi.fn();
  renderWithServices(<GlobalSearchDialog inicial={inicial} onClose={onClose} onOpen={onOpen} />, service);
  return { onOpen, onClose };
}

describe("GlobalSearchDialog", () => {
  it("starts from the sidebar's filter; a one-character query sends nothing", async () => {
    renderSearch("a");
    expect(document.activeElement).toBe(field());
    expect((field() as HTMLInputElement).value).toBe("a");
    expect(screen.getByText("Escreve para pesquisar nos títulos e no conteúdo.")).toBeTruthy();
    await act(async () => vi.advanceTimersByTime(1000));
    expect(searched()).toEqual([]);
  });

  it("waits 250 ms after the last change and sends the trimmed query once", async () => {
    renderSearch();
    type("via");
    await act(async () => vi.advanceTimersByTime(200));
    type("viagem ");
    await act(async () => vi.advanceTimersByTime(249));
    expect(searched()).toEqual([]);
    await act(async () => vi.advanceTimersByTime(1));
    expect(searched()).toEqual(["viagem"]);
    expect(screen.getByRole("status", { name: "A pesquisar" })).toBeTruthy();
  });

  it("drops an answer to an older query that arrives after the newer one", async () => {
    renderSearch();
    type("porto");
    await act(async () => vi.advanceTimersByTime(250));
    type("lisboa");
    await act(async () => vi.advanceTimersByTime(250));
    await settle("lisboa", { conversations: [{ id: "c2", title: "Fim de semana em Lisboa" }], messages: [] });
    await settle("porto", { conversations: [{ id: "c1", title: "Porto antigo" }], messages: [] });
    expect(screen.getByText("Fim de semana em Lisboa")).toBeTruthy();
    expect(screen.queryByText("Porto antigo")).toBeNull();
    expect(screen.queryByRole("status", { name: "A pesquisar" })).toBeNull();
  });

  it("lists conversations and messages, service text as text, and opens what is chosen", async () => {
    const { onOpen } = renderSearch("gerês");
    await act(async () => vi.advanceTimersByTime(250));
    await settle("gerês", {
      conversations: [{ id: "c1", title: "" }],
      messages: [{ id: "m7", conversationId: "c1", conversationTitle: "Férias", snippet: "<b>Gerês</b> em setembro" }],
    });
    expect(screen.getByRole("heading", { name: "Conversas" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Nova conversa" }));
    expect(onOpen).toHaveBeenLastCalledWith("c1");
    const snippet = screen.getByText("<b>Gerês</b> em setembro");
    expect(snippet.querySelector("b")).toBeNull();
    fireEvent.click(snippet);
    expect(onOpen).toHaveBeenLastCalledWith("c1", "m7");
  });

  it("says when nothing was found, and keeps the last results when a search fails", async () => {
    renderSearch("xyz");
    await act(async () => vi.advanceTimersByTime(250));
    await settle("xyz", { conversations: [], messages: [] });
    expect(screen.getByText("Sem resultados para «xyz».")).toBeTruthy();
    type("xyzw");
    await act(async () => vi.advanceTimersByTime(250));
    await act(async () => answers.get("xyzw")?.reject(new TypeError("Failed to fetch")));
    expect(screen.getByText("Sem resultados para «xyz».")).toBeTruthy();
    expect(screen.queryByRole("status", { name: "A pesquisar" })).toBeNull();
  });

  it("Escape and Fechar close it", () => {
    const { onClose } = renderSearch();
    fireEvent.keyDown(field(), { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
