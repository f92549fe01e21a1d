// Page observations as the page script answers them, for the task browser's tests.

export type RawElement = Record<string, unknown>;

export const rawElement = (overrides: RawElement = {}): RawElement => ({
  tag: "button",
  type: "",
  role: "button",
  kind: "button",
  label: "Continuar",
  text: "Continuar",
  name: "Continuar",
  mismatch: false,
  href: "",
  method: "",
  submit: false,
  form: -1,
  inView: true,
  rect: [10, 20, 80, 24],
  key: "k0",
  ...overrides,
});

export function rawPage(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    url: "https://loja.example/carrinho",
    title: "Carrinho",
    text: "O seu carrinho",
    elements: [rawElement()],
    forms: [],
    payment: false,
    hiddenSecrets: 0,
    scroll: { y: 0, height: 800, viewport: 800, width: 1200 },
    fingerprint: "f1",
    ...overrides,
  };
}

/** A page with a form: a name field (0), a card field (1) and a submit button (2) posting to the same site. */
export function formPage(fingerprint = "form"): Record<string, unknown> {
  return rawPage({
    url: "https://loja.example/encomenda",
    title: "Encomenda",
    text: "Dados de entrega",
    fingerprint,
    elements: [
      rawElement({
        tag: "input",
        type: "text",
        kind: "field",
        label: "Nome",
        text: "",
        name: "Nome",
        form: 0,
        key: "a",
      }),
      rawElement({
        tag: "input",
        type: "text",
        kind: "field",
        label: "Notas",
        text: "",
        name: "Notas",
        form: 0,
        key: "b",
      }),
      rawElement({ label: "Enviar", text: "Enviar", name: "Enviar", submit: true, method: "POST", form: 0, key: "c" }),
    ],
    forms: [
      {
        action: "https://loja.example/enviar",
        method: "post",
        sensitive: false,
        fields: [{ label: "Nome", value: "" }],
      },
    ],
  });
}
