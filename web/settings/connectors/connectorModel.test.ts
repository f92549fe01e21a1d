import { describe, expect, it } from "vitest";
import {
  catalogueView,
  categoryLabel,
  connectedAddresses,
  customServerName,
  filterCatalogue,
  handoffPath,
  isSafeAuthorizeUrl,
  logoColor,
  logoInitial,
  logoUrl,
  nothingFoundText,
  readConnectResult,
  readTestResult,
  serverPath,
  type CatalogueEntry,
} from "./connectorModel";

function entry(overrides: Partial<CatalogueEntry> & { id: string }): CatalogueEntry {
  return {
    titulo: overrides.id,
    dominio: `${overrides.id}.exemplo`,
    categoria: "produtividade",
    autenticacao: "nenhuma",
    curado: false,
    url: `https://${overrides.id}.exemplo/mcp`,
    ...overrides,
  };
}

describe("filterCatalogue", () => {
  const entries = [
    entry({ id: "calendario", titulo: "Calendário", descricao: "Eventos e reuniões" }),
    entry({ id: "notas", titulo: "Notas", dominio: "notas.pt", categoria: "conhecimento" }),
    entry({ id: "git", titulo: "Git Forja", descricao: "Código e revisões", categoria: "programacao" }),
    entry({ id: "sem", titulo: "Sem descrição" }),
  ];
  const ids = (texto: string, categoria: string | null = null) =>
    filterCatalogue(entries, { texto, categoria }).map((found) => found.id);

  it.each([
    ["", null, ["calendario", "notas", "git", "sem"]],
    ["   ", null, ["calendario", "notas", "git", "sem"]],
    ["calendario", null, ["calendario"]],
    ["CALENDÁRIO", null, ["calendario"]],
    ["reunioes", null, ["calendario"]],
    ["revisões código", null, ["git"]],
    ["código  git", null, ["git"]],
    ["código notas", null, []],
    ["notas.pt", null, ["notas"]],
    ["", "conhecimento", ["notas"]],
    ["git", "conhecimento", []],
    ["descrição", null, ["sem"]],
  ])("«%s» in %s finds %j", (texto, categoria, expected) => {
    expect(ids(texto, categoria)).toEqual(expected);
  });
});

describe("catalogueView", () => {
  const many = [
    entry({ id: "destaque", curado: true, categoria: "ia" }),
    entry({ id: "estranho", categoria: "nao-existe" }),
    ...Array.from({ length: 130 }, (_, index) => entry({ id: `s${index}`, titulo: `Serviço ${index}` })),
  ];

  it("pages 60 at a time and counts what is left", () => {
    const first = catalogueView(many, "serviço", null, 60);
    expect([first.paged.length, first.remaining, first.highlights.length]).toEqual([60, 70, 0]);
    const second = catalogueView(many, "serviço", null, 120);
    expect([second.paged.length, second.remaining]).toEqual([120, 10]);
  });

  it("splits the highlights off only without text and category", () => {
    const plain = catalogueView(many, "", null, 60);
    expect(plain.split).toBe(true);
    expect(plain.highlights.map((found) => found.id)).toEqual(["destaque"]);
    expect(plain.paged.some((found) => found.curado)).toBe(false);
    expect(catalogueView(many, "", "ia", 60).highlights).toEqual([]);
    expect(catalogueView(many, "", "ia", 60).paged.map((found) => found.id)).toEqual(["destaque"]);
  });

  it("counts chips by the text alone, in table order, without empty or unknown categories", () => {
    const view = catalogueView(many, "", "ia", 60);
    expect(view.allCount).toBe(132);
    expect(view.chips).toEqual([
      { id: "produtividade", label: "Produtividade", count: 130 },
      { id: "ia", label: "IA", count: 1 },
    ]);
    expect(catalogueView(many, "destaque", null, 60).chips.map((chip) => chip.id)).toEqual(["ia"]);
  });

  it("keeps a catalogue of 2,000 entries to one page of cards", () => {
    const big = Array.from({ length: 2000 }, (_, index) => entry({ id: `e${index}`, curado: index < 8 }));
    const view = catalogueView(big, "", null, 60);
    expect([view.highlights.length, view.paged.length, view.remaining]).toEqual([8, 60, 1932]);
  });

  it.each([
    ["", null, "Nada encontrado."],
    [" xyz ", null, "Nada encontrado para «xyz»."],
    ["xyz", "dados", "Nada encontrado para «xyz» em Dados e análise."],
    ["", "dados", "Nada encontrado em Dados e análise."],
  ])("says nothing was found for «%s» in %s", (texto, categoria, expected) => {
    expect(nothingFoundText(texto, categoria)).toBe(expected);
  });
});

describe("the connected test", () => {
  it("compares switched-on servers' addresses without trailing slashes or case", () => {
    const set = connectedAddresses([
      { id: "a", name: "a", url: "https://Mail.Exemplo/MCP//", enabled: true },
      { id: "b", name: "b", url: "https://off.exemplo/mcp", enabled: false },
    ]);
    expect(set.has("https://mail.exemplo/mcp")).toBe(true);
    expect(set.has("https://off.exemplo/mcp")).toBe(false);
  });
});

describe("paths with the ids of the service", () => {
  it.each([
    ["simples", "/api/mcp/simples"],
    ["a/b", "/api/mcp/a%2Fb"],
    ["x?y=1", "/api/mcp/x%3Fy%3D1"],
    ["x#y", "/api/mcp/x%23y"],
    ["100%", "/api/mcp/100%25"],
    ["../../auth", "/api/mcp/..%2F..%2Fauth"],
    ["a..b", "/api/mcp/a..b"],
  ])("%s stays in its own segment", (id, expected) => {
    expect(serverPath(id)).toBe(expected);
    expect(new URL(serverPath(id, "/test"), "https://servico.test").pathname).toBe(`${expected}/test`);
  });

  it.each([[".."], ["."], [""]])("refuses the id %j, which no segment can carry", (id) => {
    expect(() => serverPath(id)).toThrow();
  });

  it("encodes the id of the web hand-off", () => {
    expect(handoffPath("a b/c?#")).toBe("/settings?connect=a%20b%2Fc%3F%23#mcp");
  });
});

describe("logoUrl", () => {
  const base = "https://servico.test";
  it.each([
    ["/logos/a.png", "https://servico.test/logos/a.png"],
    ["/logos/a b.png?v=2", "https://servico.test/logos/a%20b.png?v=2"],
    [undefined, undefined],
    ["", undefined],
    ["logos/a.png", undefined],
    ["//outro.exemplo/a.png", undefined],
    ["/\\outro.exemplo/a.png", undefined],
    ["https://outro.exemplo/a.png", undefined],
    ["javascript:alert(1)", undefined],
    ["@outro.exemplo/a.png", undefined],
  ])("%s gives %s", (logo, expected) => {
    expect(logoUrl(base, logo)).toBe(expected);
  });
});

describe("the logo tile", () => {
  it.each([
    ["GitHub", "G", "#ef4444"],
    ["  ágora", "Á", logoColor("  ágora")],
    ["", "?", "#5b7cfa"],
  ])("%j shows %s", (titulo, initial, colour) => {
    expect(logoInitial(titulo)).toBe(initial);
    expect(logoColor(titulo)).toBe(colour);
  });

  it("gives one title one colour", () => {
    expect(logoColor("Notas")).toBe(logoColor("Notas"));
  });
});

describe("isSafeAuthorizeUrl", () => {
  it.each([
    ["https://auth.exemplo/x", true],
    ["http://localhost:8080/cb", true],
    ["http://127.0.0.1:9/cb", true],
    ["http://127.1/cb", true],
    ["http://127.evil.example/cb", false],
    ["http://auth.exemplo/x", false],
    ["javascript:alert(1)", false],
    ["ftp://127.0.0.1/x", false],
  ])("%s is %s", (address, safe) => {
    expect(isSafeAuthorizeUrl(address)).toBe(safe);
  });

  it("throws on an address that does not parse", () => {
    expect(() => isSafeAuthorizeUrl("não é um endereço")).toThrow();
  });
});

describe("the service's answers", () => {
  it.each([
    [
      { estado: "ligado", ferramentas: 3 },
      { estado: "ligado", ferramentas: 3 },
    ],
    [
      { estado: "precisa-de-chave", cabecalho: "X-Api-Key" },
      { estado: "precisa-de-chave", cabecalho: "X-Api-Key" },
    ],
    [{ error: "Recusado." }, { estado: null, error: "Recusado." }],
    [null, { estado: null }],
    [{ estado: "novo" }, { estado: "outro" }],
  ])("reads the connect answer %j", (answer, expected) => {
    expect(readConnectResult(answer)).toEqual(expected);
  });

  it("reads an unreadable test answer as a failed one", () => {
    expect(readTestResult(null)).toEqual({ ok: false });
  });
});

describe("small rules", () => {
  it("labels an unknown category «Outros»", () => {
    expect(categoryLabel("cloud")).toBe("Cloud e infraestrutura");
    expect(categoryLabel("inventada")).toBe("Outros");
  });

  it.each([
    ["Meu Servidor!", "meu-servidor-"],
    ["ação_2", "a--o-2"],
    ["ok-1", "ok-1"],
  ])("types the custom name %s as %s", (typed, expected) => {
    expect(customServerName(typed)).toBe(expected);
  });
});
