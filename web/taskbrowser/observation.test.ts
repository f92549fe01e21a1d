import { describe, expect, it } from "vitest";
import { observationForModel, readObservation } from "./observation";
import { rawElement, rawPage } from "./testing/pageFixture";

describe("readObservation", () => {
  it.each([
    ["a string above 256 KiB", "x".repeat(262_145), "A página é demasiado grande para ler."],
    ["a list", [], "Resposta inválida do browser."],
    ["null", null, "Resposta inválida do browser."],
    ["a JSON text of a number", "42", "Resposta inválida do browser."],
    ["the page's error, cut to 300", { error: "e".repeat(400) }, "e".repeat(300)],
    ["no fingerprint", { url: "https://a.example/" }, "A página ainda não está pronta."],
    ["an empty fingerprint", rawPage({ fingerprint: "" }), "A página ainda não está pronta."],
  ])("refuses %s", (_name, value, message) => {
    expect(() => readObservation(value)).toThrow(message);
  });

  it("fails with the parser's message on broken JSON", () => {
    expect(() => readObservation("{nope")).toThrow(SyntaxError);
  });

  it("reads a JSON text and clips every member", () => {
    const elements = Array.from({ length: 150 }, (_, i) => rawElement({ key: `k${i}` }));
    elements[0] = {
      kind: "menu",
      label: "😀".repeat(200),
      method: "POST",
      mismatch: "true",
      submit: 1,
      form: 1.5,
      inView: "yes",
      rect: [1, "2", Number.NaN],
      tag: 7,
    };
    const page = readObservation(
      JSON.stringify(
        rawPage({ elements, forms: Array(10).fill({ fields: Array(30).fill({ label: "a", value: 3 }) }) }),
      ),
    );
    expect(page.elements).toHaveLength(120);
    expect(page.elements[119]?.id).toBe(119);
    expect(page.elements[0]).toMatchObject({
      kind: "button",
      method: "post",
      mismatch: false,
      submit: false,
      form: -1,
      inView: false,
      rect: [1, 0, 0, 0],
      tag: "",
    });
    // Cut by code points: the emoji stay whole.
    expect([...(page.elements[0]?.label ?? "")]).toHaveLength(160);
    expect(page.forms).toHaveLength(8);
    expect(page.forms[0]?.fields).toHaveLength(20);
    expect(page.forms[0]?.fields[0]).toEqual({ label: "a", value: "" });
  });

  it("turns wrong types of the page's numbers into 0", () => {
    const page = readObservation(rawPage({ hiddenSecrets: "2", scroll: { y: Infinity, height: "9" } }));
    expect(page.hiddenSecrets).toBe(0);
    expect(page.scroll).toEqual({ y: 0, height: 0, viewport: 0, width: 0 });
  });
});

describe("observationForModel", () => {
  it("keeps only ids, kinds, labels, field types, links and notes", () => {
    const page = readObservation(
      rawPage({
        title: "Pagar 4111 1111 1111 1111",
        text: "IBAN PT50 0002 0123 1234 5678 9015 4",
        elements: [
          rawElement({ kind: "field", type: "text", label: "Cartão 4111111111111111", inView: false }),
          rawElement({ kind: "link", type: "x", href: "https://loja.example/a" }),
          rawElement({ kind: "field", type: "" }),
        ],
        forms: [{ action: "https://loja.example/f", fields: [{ label: "Nome", value: "segredo" }] }],
        payment: true,
        hiddenSecrets: 2,
        scroll: { y: 100, height: 3000, viewport: 800, width: 1200 },
      }),
    );
    expect(observationForModel(page)).toEqual({
      url: "https://loja.example/carrinho",
      title: "Pagar [número de cartão removido]",
      text: "IBAN [IBAN removido]",
      elements: [
        { id: 0, kind: "field", label: "Cartão [número de cartão removido]", type: "text", inView: false },
        { id: 1, kind: "link", label: "Continuar", href: "https://loja.example/a" },
        { id: 2, kind: "field", label: "Continuar" },
      ],
      notes: [
        "Página com formulário de pagamento: cliques bloqueados; o utilizador conclui.",
        "2 campo(s) sensível(eis) ocultado(s): o utilizador preenche-os diretamente.",
        "Há mais conteúdo abaixo (work_scroll).",
        "Há conteúdo acima (work_scroll up).",
      ],
    });
  });

  it.each([
    ["at the top of a long page", { y: 0, height: 3000, viewport: 800 }, ["Há mais conteúdo abaixo (work_scroll)."]],
    ["within 8 pixels of the end", { y: 2195, height: 3000, viewport: 800 }, ["Há conteúdo acima (work_scroll up)."]],
    ["a page that fits", { y: 0, height: 800, viewport: 800 }, undefined],
    ["an unknown height", { y: 0, height: 0, viewport: 800 }, undefined],
  ])("scroll notes %s", (_name, scroll, notes) => {
    expect(observationForModel(readObservation(rawPage({ scroll }))).notes).toEqual(notes);
  });

  it("redacts card numbers in the page's address and links", () => {
    const page = readObservation(
      rawPage({
        url: "https://a.example/?c=4111111111111111",
        elements: [rawElement({ href: "https://a.example/PT50000201231234567890154" })],
      }),
    );
    const view = observationForModel(page);
    expect(view.url).toBe("https://a.example/?c=[número de cartão removido]");
    expect(view.elements[0]?.href).toBe("https://a.example/[IBAN removido]");
  });
});
