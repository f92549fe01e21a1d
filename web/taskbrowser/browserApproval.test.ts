import { describe, expect, it } from "vitest";
import { buildBrowserApproval, type BrowserAction } from "./browserApproval";
import { readObservation } from "./observation";
import { formPage, rawElement, rawPage } from "./testing/pageFixture";

const click = (target = 0, reason = "porque sim"): BrowserAction => ({ action: "click", target, value: "", reason });
const pageWith = (element: Record<string, unknown>, extra: Record<string, unknown> = {}) =>
  readObservation(rawPage({ elements: [rawElement(element)], ...extra }));

describe("buildBrowserApproval risk reasons", () => {
  it.each([
    ["a plain button", {}, []],
    ["a submit posting", { submit: true, method: "post" }, ["Envia um formulário (POST)."]],
    ["a submit by get", { submit: true, method: "get" }, ["Envia um formulário."]],
    [
      "an English destructive word",
      { text: "Delete account" },
      ["Parece apagar, cancelar, pagar, comprar ou transferir algo."],
    ],
    ["an English word inside another stays normal", { text: "Payday loans" }, []],
    [
      "a Portuguese word anywhere",
      { name: "Confirmar pagamento" },
      ["Parece apagar, cancelar, pagar, comprar ou transferir algo."],
    ],
    [
      "a word in the link",
      { href: "https://loja.example/checkout" },
      ["Parece apagar, cancelar, pagar, comprar ou transferir algo."],
    ],
    ["another site", { kind: "link", href: "https://outro.example/x" }, ["Abre outro site: https://outro.example."]],
    ["names that differ", { mismatch: true }, ["O nome acessível do elemento é diferente do texto visível."]],
    [
      "all four, in order",
      { submit: true, method: "post", text: "Comprar", href: "https://pay.example/", mismatch: true },
      [
        "Envia um formulário (POST).",
        "Parece apagar, cancelar, pagar, comprar ou transferir algo.",
        "Abre outro site: https://pay.example.",
        "O nome acessível do elemento é diferente do texto visível.",
      ],
    ],
  ])("%s", (_name, element, reasons) => {
    const approval = buildBrowserApproval(pageWith(element), click());
    expect(approval.riskReasons).toEqual(reasons);
    expect(approval.risk).toBe(reasons.length > 0 ? "high" : "normal");
  });

  it("reads the form's action for the vocabulary and shows the form", () => {
    const page = readObservation({
      ...formPage(),
      forms: [{ action: "https://loja.example/apagar", method: "post", fields: [{ label: "Nome", value: "Ana" }] }],
    });
    const approval = buildBrowserApproval(page, click(2));
    expect(approval.riskReasons).toContain("Parece apagar, cancelar, pagar, comprar ou transferir algo.");
    expect(approval.form).toEqual({ action: "https://loja.example/apagar", fields: [{ label: "Nome", value: "Ana" }] });
  });

  it("a fill checks only the origin and the names, and shows its value", () => {
    const page = readObservation(formPage());
    const approval = buildBrowserApproval(page, { action: "fill", target: 0, value: "Ana Lopes", reason: "" });
    expect(approval).toMatchObject({
      action: "fill",
      site: "https://loja.example/encomenda",
      targetOrigin: "https://loja.example",
      crossOrigin: false,
      href: "",
      method: "",
      submit: false,
      value: "Ana Lopes",
      form: null,
      risk: "normal",
    });
  });

  it("collapses, cuts and redacts the model's reason", () => {
    const reason = `  Pagar\n\tcom   4111 1111 1111 1111 ${"x".repeat(400)}`;
    const approval = buildBrowserApproval(pageWith({}), click(0, reason));
    // Cut to 300 first, then redacted.
    expect(approval.reason).toBe(`Pagar com [número de cartão removido] ${"x".repeat(300 - 30)}`);
  });

  it("an unparsable page address gives an empty origin", () => {
    const approval = buildBrowserApproval(pageWith({}, { url: "sem endereço" }), click());
    expect(approval.targetOrigin).toBe("");
    expect(approval.crossOrigin).toBe(false);
  });

  it.each([[1], [-1], [0.5]])("refuses target %s with no element", (target) => {
    expect(() => buildBrowserApproval(pageWith({}), click(target))).toThrow("Elemento indisponível.");
  });
});
