import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentToasts, resetToasts } from "../../foundation";
import { fakeService, serverUrl, type FakeService } from "../testing/fakeService";
import { ConnectorGallery } from "./ConnectorGallery";
import { createConnectorPlatform } from "./connectorPlatform";

let service: FakeService;
let onOpenWeb: ReturnType<typeof vi.fn<(path: string) => void>>;

const servers = [
  {
    id: "cal/1",
    name: "calendario",
    titulo: "Calendário",
    url: "https://cal.exemplo/mcp",
    enabled: true,
    lastTools: 4,
  },
  { id: "off", name: "off", titulo: "Arquivo", url: "https://arq.exemplo/mcp", enabled: false },
];
const itens = [
  {
    id: "notas?x",
    titulo: "Notas",
    dominio: "notas.exemplo",
    categoria: "conhecimento",
    autenticacao: "chave",
    curado: true,
    url: "https://notas.exemplo/mcp",
    dicaDaChave: "Encontra-a nas definições das Notas.",
    logo: "/logos/notas.png",
  },
  {
    id: "cal",
    titulo: "Calendário",
    dominio: "cal.exemplo",
    categoria: "produtividade",
    autenticacao: "oauth",
    curado: false,
    url: "https://CAL.exemplo/mcp/",
  },
  {
    id: "arq",
    titulo: "Arquivo",
    dominio: "arq.exemplo",
    categoria: "dados",
    autenticacao: "nenhuma",
    curado: false,
    url: "https://arq.exemplo/mcp",
    logo: "https://outro.exemplo/logo.png",
  },
];

beforeEach(() => {
  service = fakeService();
  service.on("GET /api/mcp", () => Response.json({ servers }));
  service.on("GET /api/mcp/catalogo", () => Response.json({ itens }));
  onOpenWeb = vi.fn<(path: string) => void>();
});

afterEach(() => {
  resetToasts();
});

function renderGallery() {
  const pedir = (path: string, init?: RequestInit) => service.fetch(serverUrl + path, init);
  return render(<ConnectorGallery plataforma={createConnectorPlatform(pedir, serverUrl, onOpenWeb)} />);
}

async function shown() {
  renderGallery();
  await screen.findByText("Explorar serviços");
}

function toasts() {
  return currentToasts().map((entry) => [entry.tone, entry.message]);
}

function connectButton(title: string) {
  return screen.getByRole("button", { name: `Ligar ${title}` });
}

describe("loading", () => {
  it("shows a spinner, then the connected list sorted by title and the catalogue", async () => {
    renderGallery();
    expect(screen.getByRole("status")).toBeTruthy();
    await screen.findByText("Explorar serviços");
    const rows = document.querySelectorAll(".vn-lig-ligado .vn-lig-nome");
    expect(Array.from(rows, (row) => row.textContent)).toEqual(["Arquivo", "Calendário"]);
    expect(document.querySelector(".vn-lig-ligado[data-desligado]")?.textContent).toContain("À espera de autorização");
    expect(screen.getByText("Destaques")).toBeTruthy();
    // The switched-on server's address, compared without case or trailing slash, marks its card connected.
    const calendarCard = screen.getByText("cal.exemplo · Autorizar no site").closest(".vn-lig-cartao")!;
    expect(calendarCard.textContent).toContain("Ligado");
    // The switched-off one offers "Ligar" again.
    expect(connectButton("Arquivo")).toBeTruthy();
  });

  it.each([
    ["the server list", "GET /api/mcp"],
    ["the catalogue", "GET /api/mcp/catalogo"],
  ])("says so when %s fails, and loads both again on a retry", async (_name, route) => {
    service.on(route, () => new Response(null, { status: 500 }));
    renderGallery();
    await screen.findByText("Não foi possível carregar as Ligações.");
    service.on(route, () => (route === "GET /api/mcp" ? Response.json({ servers }) : Response.json({ itens })));
    fireEvent.click(screen.getByRole("button", { name: "Tentar outra vez" }));
    await screen.findByText("Explorar serviços");
    expect(service.count("GET /api/mcp")).toBeGreaterThanOrEqual(2);
  });

  it("treats a 401 as an ordinary failure", async () => {
    service.on("GET /api/mcp", () => new Response(null, { status: 401 }));
    renderGallery();
    await screen.findByText("Não foi possível carregar as Ligações.");
  });

  it("reads the server list again when the window gets the focus", async () => {
    await shown();
    service.on("GET /api/mcp", () => Response.json({ servers: [] }));
    act(() => {
      window.dispatchEvent(new Event("focus"));
    });
    await waitFor(() => expect(document.querySelector(".vn-lig-lista")).toBeNull());
  });
});

describe("logos", () => {
  it("shows the service's own logo path, and the tile for another origin or a failed image", async () => {
    await shown();
    const notas = screen.getByText("Notas", { selector: ".vn-lig-nome" }).closest(".vn-lig-cartao")!;
    const image = notas.querySelector("img")!;
    expect(image.getAttribute("src")).toBe(`${serverUrl}/logos/notas.png`);
    fireEvent.error(image);
    expect(notas.querySelector("img")).toBeNull();
    expect(notas.querySelector(".vn-lig-inicial")?.textContent).toBe("N");
    // The key dialog's logo of the same address shows the tile at once.
    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "precisa-de-chave", cabecalho: "K" }));
    fireEvent.click(connectButton("Notas"));
    const title = (await screen.findByRole("dialog")).querySelector(".vn-lig-modal-titulo")!;
    expect(title.querySelector("img")).toBeNull();
    expect(title.querySelector(".vn-lig-inicial")?.textContent).toBe("N");
    const arquivo = connectButton("Arquivo").closest(".vn-lig-cartao")!;
    expect(arquivo.querySelector("img")).toBeNull();
    expect(arquivo.querySelector(".vn-lig-inicial")?.textContent).toBe("A");
  });
});

describe("the catalogue filter", () => {
  it("filters by words and chips, and offers a server by address when nothing matches", async () => {
    await shown();
    const search = screen.getByRole("searchbox", { name: "Procurar serviços" });
    expect(search.getAttribute("placeholder")).toBe("Procurar entre 3 serviços…");
    fireEvent.change(search, { target: { value: "CALENDARIO" } });
    expect(screen.queryByText("Destaques")).toBeNull();
    expect(document.querySelectorAll(".vn-lig-cartao")).toHaveLength(1);
    const chips = within(screen.getByRole("group", { name: "Filtrar por categoria" })).getAllByRole("button");
    expect(chips.map((chip) => chip.textContent)).toEqual(["Todos 1", "Produtividade 1"]);
    fireEvent.click(chips[1]!);
    expect(chips[1]!.getAttribute("aria-pressed")).toBe("true");
    fireEvent.change(search, { target: { value: "nada disto" } });
    expect(screen.getByText("Nada encontrado para «nada disto» em Produtividade.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Ligar por endereço" }));
    expect(screen.getByRole("dialog", { name: "Ligar outro serviço" })).toBeTruthy();
  });
});

describe("connecting a catalogue entry", () => {
  it.each([
    ["ligado with tools", { estado: "ligado", ferramentas: 5 }, ["info", "Arquivo ligado — 5 ferramentas."], null],
    ["ligado without tools", { estado: "ligado", ferramentas: 0 }, ["info", "Arquivo ligado."], null],
    [
      "autorizar, https",
      { estado: "autorizar", authorizeUrl: "https://auth.exemplo/x" },
      null,
      "/settings?connect=arq#mcp",
    ],
    [
      "autorizar, loopback",
      { estado: "autorizar", authorizeUrl: "http://127.0.0.1:9/x" },
      null,
      "/settings?connect=arq#mcp",
    ],
    [
      "autorizar, http elsewhere",
      { estado: "autorizar", authorizeUrl: "http://127.evil.example/x" },
      ["error", "O serviço devolveu um endereço de autorização inseguro."],
      null,
    ],
    ["autorizar, unparsable", { estado: "autorizar", authorizeUrl: "::" }, ["error", "Sem ligação ao servidor."], null],
    ["autorizar-no-site", { estado: "autorizar-no-site" }, null, "/settings?connect=arq#mcp"],
    ["erro", { estado: "erro", mensagem: "A conta não deixa." }, ["error", "A conta não deixa."], null],
    ["a refusal", { error: "Limite atingido." }, ["error", "Limite atingido."], null],
    ["an empty refusal", {}, ["error", "Não foi possível ligar. Tenta outra vez."], null],
  ])("%s", async (_name, answer, toast, opened) => {
    await shown();
    service.on("POST /api/mcp/ligar", () => Response.json(answer));
    fireEvent.click(connectButton("Arquivo"));
    await waitFor(() => expect((connectButton("Arquivo") as HTMLButtonElement).disabled).toBe(false));
    expect(service.requests.find((request) => request.path === "/api/mcp/ligar")?.body).toEqual({ id: "arq" });
    expect(toasts()).toEqual(toast ? [toast] : []);
    expect(onOpenWeb.mock.calls).toEqual(opened ? [[opened]] : []);
  });

  it("hands a 403 to the web site with the id encoded, and a send failure says there is no connection", async () => {
    await shown();
    service.on("POST /api/mcp/ligar", () => new Response("não", { status: 403 }));
    fireEvent.click(connectButton("Notas"));
    await waitFor(() => expect(onOpenWeb).toHaveBeenCalledWith("/settings?connect=notas%3Fx#mcp"));
    service.on("POST /api/mcp/ligar", () => Promise.reject(new TypeError("Failed to fetch")));
    fireEvent.click(connectButton("Notas"));
    await waitFor(() => expect(toasts()).toEqual([["error", "Sem ligação ao servidor."]]));
  });

  it("asks for the key, keeps asking with the new hint, and closes once connected", async () => {
    await shown();
    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "precisa-de-chave", cabecalho: "X-Api-Key" }));
    fireEvent.click(connectButton("Notas"));
    const dialog = await screen.findByRole("dialog", { name: "Ligar Notas" });
    expect(within(dialog).getByText("Encontra-a nas definições das Notas.")).toBeTruthy();
    const key = within(dialog).getByLabelText("Chave (X-Api-Key)");
    expect(document.activeElement).toBe(key);
    const submit = within(dialog).getByRole<HTMLButtonElement>("button", { name: "Ligar" });
    fireEvent.change(key, { target: { value: "   " } });
    expect(submit.disabled).toBe(true);

    service.on("POST /api/mcp/ligar", () =>
      Response.json({ estado: "precisa-de-chave", cabecalho: "X-Api-Key", dica: "Essa chave não serve." }),
    );
    fireEvent.change(key, { target: { value: " chave-1 " } });
    fireEvent.click(submit);
    await within(dialog).findByText("Essa chave não serve.");
    expect(screen.getByRole("dialog", { name: "Ligar Notas" })).toBe(dialog);
    expect(service.requests.at(-1)?.body).toEqual({ id: "notas?x", chave: "chave-1" });

    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "erro", mensagem: "Chave recusada." }));
    fireEvent.click(submit);
    await waitFor(() => expect(toasts()).toContainEqual(["error", "Chave recusada."]));
    expect(screen.getByRole("dialog", { name: "Ligar Notas" })).toBeTruthy();

    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "ligado", ferramentas: 2 }));
    fireEvent.click(submit);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(toasts()).toContainEqual(["info", "Notas ligado — 2 ferramentas."]);
  });

  it("closes the key dialog on Cancelar, on Fechar, on its backdrop and on Escape", async () => {
    await shown();
    service.on("POST /api/mcp/ligar", () => Response.json({ estado: "precisa-de-chave", cabecalho: "K" }));
    const ways = [
      () => fireEvent.click(screen.getByRole("button", { name: "Cancelar" })),
      () => fireEvent.click(screen.getByRole("button", { name: "Fechar" })),
      () => fireEvent.click(document.querySelector(".vn-modal-backdrop")!),
      () => {
        const escape = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
        window.dispatchEvent(escape);
        expect(escape.defaultPrevented).toBe(true);
      },
    ];
    for (const close of ways) {
      fireEvent.click(connectButton("Notas"));
      await screen.findByRole("dialog");
      act(close);
      expect(screen.queryByRole("dialog")).toBeNull();
    }
  });

  it("keeps the rest of the gallery usable while a connection never answers", async () => {
    await shown();
    service.hold("POST /api/mcp/ligar");
    fireEvent.click(connectButton("Arquivo"));
    await waitFor(() => expect((connectButton("Arquivo") as HTMLButtonElement).disabled).toBe(true));
    expect((connectButton("Notas") as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: /Outro serviço/ }));
    expect(screen.getByRole("dialog", { name: "Ligar outro serviço" })).toBeTruthy();
  });
});

describe("a connected server", () => {
  function row(title: string) {
    return screen.getByText(title, { selector: ".vn-lig-ligado .vn-lig-nome" }).closest<HTMLElement>(".vn-lig-ligado")!;
  }

  it("puts the switch back and says so when the change fails", async () => {
    await shown();
    service.on("PATCH /api/mcp/cal%2F1", () => new Response(null, { status: 500 }));
    const toggle = within(row("Calendário")).getByRole<HTMLInputElement>("checkbox", { name: "Calendário: ligado" });
    fireEvent.click(toggle);
    expect(within(row("Calendário")).getByRole("checkbox", { name: "Calendário: desligado" })).toBeTruthy();
    await waitFor(() => expect(toasts()).toEqual([["error", "Não foi possível mudar. Tenta outra vez."]]));
    expect(within(row("Calendário")).getByRole<HTMLInputElement>("checkbox").checked).toBe(true);
    expect(service.requests.find((request) => request.method === "PATCH")?.body).toEqual({ enabled: false });
  });

  it("keeps the row when the removal fails, and drops it when it succeeds", async () => {
    await shown();
    service.on("DELETE /api/mcp/cal%2F1", () => new Response(null, { status: 500 }));
    fireEvent.click(within(row("Calendário")).getByRole("button", { name: "Mais opções de Calendário" }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Desligar e retirar/ }));
    await waitFor(() => expect(toasts()).toEqual([["error", "Não foi possível desligar. Tenta outra vez."]]));
    expect(row("Calendário")).toBeTruthy();
    service.on("DELETE /api/mcp/cal%2F1", () => new Response(null, { status: 204 }));
    fireEvent.click(within(row("Calendário")).getByRole("button", { name: "Mais opções de Calendário" }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Desligar e retirar/ }));
    await waitFor(() =>
      expect(screen.queryByText("Calendário", { selector: ".vn-lig-ligado .vn-lig-nome" })).toBeNull(),
    );
    expect(toasts()).toContainEqual(["info", "Calendário desligado."]);
  });

  it("moves through its menu with the arrow keys and closes it with Escape on its button", async () => {
    await shown();
    const trigger = within(row("Calendário")).getByRole("button", { name: "Mais opções de Calendário" });
    fireEvent.click(trigger);
    const items = screen.getAllByRole("menuitem");
    expect(document.activeElement).toBe(items[0]);
    fireEvent.keyDown(items[0]!, { key: "ArrowDown" });
    expect(document.activeElement).toBe(items[1]);
    fireEvent.keyDown(items[1]!, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it("tests once when its tools panel opens, shows the tools, and closes the panel on Escape", async () => {
    await shown();
    service.on("POST /api/mcp/cal%2F1/test", () =>
      Response.json({
        ok: true,
        toolCount: 2,
        tools: [{ name: "criar_evento", description: "Cria um evento" }, { name: "listar" }],
      }),
    );
    const button = within(row("Calendário")).getByRole("button", { name: /4 ferramentas/ });
    fireEvent.click(button);
    expect(button.getAttribute("aria-expanded")).toBe("true");
    await within(row("Calendário")).findByText("criar_evento");
    expect(screen.getByText("criar_evento").getAttribute("title")).toBe("Cria um evento");
    expect(toasts()).toEqual([["info", "A funcionar — 2 ferramentas."]]);
    fireEvent.keyDown(button, { key: "Escape" });
    expect(row("Calendário").querySelector(".vn-lig-tools")).toBeNull();
    fireEvent.click(button);
    expect(within(row("Calendário")).getByText("criar_evento")).toBeTruthy();
    expect(service.count("POST /api/mcp/cal%2F1/test")).toBe(1);
  });

  it.each([
    [
      "a failed test",
      () => Response.json({ ok: false, error: "Sem resposta do servidor." }),
      "Sem resposta do servidor.",
    ],
    ["an unreadable answer", () => new Response("<html>", { status: 502 }), "O serviço não respondeu."],
    ["a 401", () => new Response(null, { status: 401 }), "O serviço não respondeu."],
    ["no connection", () => Promise.reject(new TypeError("x")), "Sem ligação ao servidor."],
  ])("reports %s of «Testar a ligação»", async (_name, answer, message) => {
    await shown();
    service.on("POST /api/mcp/cal%2F1/test", answer);
    fireEvent.click(within(row("Calendário")).getByRole("button", { name: "Mais opções de Calendário" }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Testar a ligação/ }));
    await waitFor(() => expect(toasts()).toEqual([["error", message]]));
    expect(screen.queryByRole("menu")).toBeNull();
  });
});

describe("the custom server dialog", () => {
  async function open() {
    await shown();
    fireEvent.click(screen.getByRole("button", { name: /Outro serviço/ }));
    return screen.getByRole("dialog", { name: "Ligar outro serviço" });
  }

  it("cleans the name while typing, sends the trimmed fields, tests the new server and closes", async () => {
    const dialog = await open();
    service.on("POST /api/mcp", () =>
      Response.json({ server: { id: "novo/1", name: "meu-servidor-", url: "https://x.pt/mcp", enabled: true } }),
    );
    service.on("POST /api/mcp/novo%2F1/test", () => Response.json({ ok: true }));
    const name = within(dialog).getByLabelText<HTMLInputElement>("Nome");
    fireEvent.change(name, { target: { value: "Meu Servidor!" } });
    expect(name.value).toBe("meu-servidor-");
    fireEvent.change(within(dialog).getByLabelText("Endereço"), { target: { value: " https://x.pt/mcp " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Ligar" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(service.requests.find((request) => request.method === "POST" && request.path === "/api/mcp")?.body).toEqual({
      name: "meu-servidor-",
      url: "https://x.pt/mcp",
    });
    expect(service.count("POST /api/mcp/novo%2F1/test")).toBe(1);
    expect(toasts()).toEqual([["info", "meu-servidor- ligado."]]);
  });

  it.each([
    ["a refusal", () => Response.json({ error: "Endereço recusado." }, { status: 400 }), "Endereço recusado."],
    ["an answer without a server", () => Response.json({}), "Não foi possível ligar este servidor."],
    ["no connection", () => Promise.reject(new TypeError("x")), "Sem ligação ao servidor."],
  ])("stays open with %s", async (_name, answer, message) => {
    const dialog = await open();
    service.on("POST /api/mcp", answer);
    fireEvent.change(within(dialog).getByLabelText("Nome"), { target: { value: "a" } });
    fireEvent.change(within(dialog).getByLabelText("Endereço"), { target: { value: "https://x.pt" } });
    fireEvent.change(within(dialog).getByLabelText("Chave (opcional)"), { target: { value: " k " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Ligar" }));
    expect(await within(dialog).findByRole("alert")).toHaveProperty("textContent", message);
    expect(service.requests.at(-1)?.body).toEqual({ name: "a", url: "https://x.pt", authValue: "k" });
  });

  it("hands a 403 to the web site and stays open", async () => {
    const dialog = await open();
    service.on("POST /api/mcp", () => new Response(null, { status: 403 }));
    fireEvent.change(within(dialog).getByLabelText("Nome"), { target: { value: "a" } });
    fireEvent.change(within(dialog).getByLabelText("Endereço"), { target: { value: "https://x.pt" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Ligar" }));
    await waitFor(() => expect(onOpenWeb).toHaveBeenCalledWith("/settings#mcp"));
    expect(screen.getByRole("dialog", { name: "Ligar outro serviço" })).toBeTruthy();
  });
});
