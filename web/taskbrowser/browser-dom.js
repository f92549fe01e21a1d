// The task browser's page script. The shell evaluates it in an isolated script world, wrapped in a function
// of its own, followed by one call of _vornworkJSON: nothing here becomes a global of the page, and no state
// survives between evaluations. Document and form properties are read through the platform prototypes'
// getters, so elements named "body" or "action" cannot shadow them.

const MAX = {
  elements: 120,
  candidates: 2500,
  text: 14000,
  textNodes: 20000,
  label: 160,
  href: 600,
  forms: 8,
  fields: 20,
  fieldValue: 200,
};
const LIMIT = 200000;
const MASK_ATTRIBUTE = "data-vornwork-mask";
const MASKED_AT_MOST = 60;
const FIELD_TAGS = ["INPUT", "TEXTAREA", "SELECT"];
const BUTTON_TYPES = ["submit", "button", "reset", "image"];
const FILL_TYPES = ["", "text", "search", "email", "url", "tel", "number"];
const SECRET_AUTOCOMPLETE = /(^|\s)(cc-[a-z-]+|one-time-code|current-password|new-password|transaction-amount)(\s|$)/;
const SECRET_NAME =
  /password|passwd|passcode|palavra.?passe|senha|secret|segredo|token|otp|one.?time|2fa|mfa|totp|verification.?code|security.?code|c[oó]digo.?(de.?)?(seguran[cç]a|verifica[cç][aã]o|acesso|sms|autoriza[cç][aã]o)|(^|[^a-z])pin([^a-z]|$)|cvv|cvc|csc|cc.?(num|number|exp|csc|name)|card.?(num|number|no|holder)|cardnumber|n[uú]m(ero)?.?(do.?)?cart[aã]o|cart[aã]o.?(de.?)?(cr[eé]dito|d[eé]bito)|credit.?card|expir(y|ation|a[cç][aã]o)|validade|(^|[^a-z])(iban|nib|swift|bic)([^a-z]|$)|account.?number|routing.?number|sort.?code|(^|[^a-z])ssn([^a-z]|$)/i;
const CARD_FIELD = /(^|\s)cc-(number|csc|exp)/;
// Payment processors, gateways and wallets: a page on one of them, or a frame of one, is a payment page.
const PAYMENT_DOMAINS = [
  "stripe.com",
  "stripe.network",
  "paypal.com",
  "paypalobjects.com",
  "braintreegateway.com",
  "adyen.com",
  "checkout.com",
  "klarna.com",
  "mollie.com",
  "worldpay.com",
  "squareup.com",
  "authorize.net",
  "sumup.com",
  "ifthenpay.com",
  "easypay.pt",
  "sibs.pt",
  "mbway.pt",
  "multibanco.pt",
  "redsys.es",
  "pay.google.com",
  "apple-pay-gateway.apple.com",
  "revolut.com",
  "wise.com",
];
const CANDIDATES =
  'a[href],button,input,textarea,select,summary,[role="button"],[role="link"],[role="tab"],[role="menuitem"],[role="checkbox"],[role="radio"],[role="switch"],[role="option"]';
const HIDING = '[hidden],[inert],[aria-hidden="true"]';
const NOT_PAGE_TEXT =
  'script,style,noscript,template,textarea,select,option,[contenteditable=""],[contenteditable="true"]';
const POINT_TARGETS =
  'a[href],button,input,textarea,select,summary,label,iframe,[contenteditable=""],[contenteditable="true"],[role="button"],[role="link"],[role="tab"],[role="menuitem"],[role="checkbox"],[role="radio"],[role="switch"],[role="option"]';

function get(proto, prop, obj) {
  let owner = proto;
  while (owner) {
    const descriptor = Object.getOwnPropertyDescriptor(owner, prop);
    if (descriptor) return descriptor.get ? descriptor.get.call(obj) : descriptor.value;
    owner = Object.getPrototypeOf(owner);
  }
  return undefined;
}
function qsa(selector) {
  return Array.from(Document.prototype.querySelectorAll.call(document, selector));
}
function formFields(form) {
  return Array.from(get(HTMLFormElement.prototype, "elements", form));
}
function docBody() {
  return get(Document.prototype, "body", document);
}
function docElement() {
  return get(Document.prototype, "documentElement", document);
}

// Cuts to n UTF-16 units without splitting a surrogate pair, and leaves no lone surrogate behind.
function cut(s, n) {
  let out = s.length > n ? s.slice(0, n) : s;
  if (out.length === n && n > 0 && n < s.length) {
    const last = out.charCodeAt(n - 1);
    if (last >= 0xd800 && last <= 0xdbff) out = out.slice(0, n - 1);
  }
  return out.toWellFormed();
}
function clip(s, n) {
  if (s === null || s === undefined) return "";
  return cut(String(s).replace(/\s+/g, " ").trim(), n === undefined ? MAX.label : n);
}
function low(s) {
  if (s === null || s === undefined) return "";
  return String(s).toLowerCase();
}
function attr(el, name) {
  return Element.prototype.getAttribute.call(el, name);
}
function tagOf(el) {
  return get(Element.prototype, "tagName", el) || "";
}
function typeOf(el) {
  return low(el.type);
}

// SHA-256 of the text's UTF-8 bytes.
function sha256(text) {
  const bytes = new TextEncoder().encode(String(text));
  const k = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98,
    0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8,
    0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819,
    0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2,
  ]);
  const h = new Uint32Array([
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
  ]);
  const length = bytes.length;
  const blocks = Math.ceil((length + 9) / 64);
  const data = new Uint8Array(blocks * 64);
  data.set(bytes);
  data[length] = 0x80;
  const view = new DataView(data.buffer);
  view.setUint32(data.length - 8, Math.floor(length / 0x20000000));
  view.setUint32(data.length - 4, (length * 8) >>> 0);
  const w = new Uint32Array(64);
  for (let block = 0; block < blocks; block++) {
    for (let i = 0; i < 16; i++) w[i] = view.getUint32(block * 64 + i * 4);
    for (let i = 16; i < 64; i++) {
      const a = w[i - 15];
      const b = w[i - 2];
      const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
      const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) >>> 0;
    }
    let [a, b, c, d, e, f, g, hh] = h;
    for (let i = 0; i < 64; i++) {
      const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
      const ch = (e & f) ^ (~e & g);
      const t1 = (hh + S1 + ch + k[i] + w[i]) >>> 0;
      const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
      const maj = (a & b) ^ (a & c) ^ (b & c);
      const t2 = (S0 + maj) >>> 0;
      hh = g;
      g = f;
      f = e;
      e = (d + t1) >>> 0;
      d = c;
      c = b;
      b = a;
      a = (t1 + t2) >>> 0;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
  }
  return Array.from(h, (x) => x.toString(16).padStart(8, "0")).join("");
}

function isField(el) {
  const tag = tagOf(el);
  if (!FIELD_TAGS.includes(tag)) return false;
  return !(tag === "INPUT" && BUTTON_TYPES.includes(typeOf(el)));
}
function labelOf(el) {
  const labels = el.labels;
  if (labels && labels.length > 0) return get(Node.prototype, "textContent", labels[0]) || "";
  return "";
}
function sensitive(el) {
  if (!isField(el)) return false;
  const type = typeOf(el);
  if (type === "password" || type === "hidden" || type === "file") return true;
  if (SECRET_AUTOCOMPLETE.test(low(attr(el, "autocomplete")))) return true;
  const texts = [
    el.name,
    el.id,
    attr(el, "aria-label"),
    attr(el, "placeholder"),
    attr(el, "data-stripe"),
    attr(el, "data-encrypted-name"),
    labelOf(el),
  ].map((t) => (t === null || t === undefined ? "" : String(t)));
  return SECRET_NAME.test(texts.join(" "));
}
function hostOf(raw) {
  try {
    return new URL(String(raw), location.href).hostname;
  } catch {
    return "";
  }
}
function paymentHost(host) {
  const h = low(host).replace(/\.+$/, "");
  return PAYMENT_DOMAINS.some((d) => h === d || h.endsWith("." + d));
}
function shown(el) {
  const rects = Element.prototype.getClientRects.call(el);
  if (!rects || rects.length === 0) return false;
  if (Element.prototype.closest.call(el, HIDING)) return false;
  if (typeof Element.prototype.checkVisibility === "function") {
    return Element.prototype.checkVisibility.call(el, { checkOpacity: true, checkVisibilityCSS: true });
  }
  const style = getComputedStyle(el);
  return style.visibility !== "hidden" && style.display !== "none" && style.opacity !== "0";
}
function viewport() {
  return { width: window.innerWidth || 1280, height: window.innerHeight || 800 };
}
function distance(box) {
  if (box.bottom < 0) return -box.bottom;
  const height = viewport().height;
  if (box.top > height) return box.top - height;
  return 0;
}
function boxOf(el) {
  return Element.prototype.getBoundingClientRect.call(el);
}
function accessibleName(el) {
  const labelledBy = attr(el, "aria-labelledby");
  if (labelledBy) {
    const text = labelledBy
      .split(/\s+/)
      .filter((id) => id)
      .map((id) => {
        const named = Document.prototype.getElementById.call(document, id);
        return named ? get(Node.prototype, "textContent", named) || "" : "";
      })
      .join(" ");
    if (text.trim()) return clip(text);
  }
  const ariaLabel = attr(el, "aria-label");
  if (ariaLabel && ariaLabel.trim()) return clip(ariaLabel);
  if (isField(el)) {
    const label = labelOf(el);
    if (label) return clip(label);
  }
  const title = attr(el, "title");
  if (title) return clip(title);
  const image = Element.prototype.querySelector.call(el, "img[alt]");
  return image ? clip(attr(image, "alt")) : "";
}
function visibleText(el) {
  if (isField(el)) return clip(labelOf(el) || attr(el, "placeholder"));
  if (tagOf(el) === "INPUT") return clip(el.value);
  const rendered = get(HTMLElement.prototype, "innerText", el);
  return clip(rendered === undefined ? get(Node.prototype, "textContent", el) : rendered);
}
function norm(s) {
  return low(s).replace(/[^\p{L}\p{N}]+/gu, "");
}
function submitter(el) {
  const tag = tagOf(el);
  if (tag === "BUTTON") return (low(attr(el, "type")) || "submit") === "submit";
  return tag === "INPUT" && (typeOf(el) === "submit" || typeOf(el) === "image");
}
function resolve(raw) {
  try {
    return new URL(String(raw), get(Node.prototype, "baseURI", document)).href;
  } catch {
    return "";
  }
}
function ownerForm(el) {
  const form = el.form;
  return form instanceof HTMLFormElement ? form : null;
}
function formAction(el) {
  if (Element.prototype.hasAttribute.call(el, "formaction")) return resolve(attr(el, "formaction"));
  const form = ownerForm(el);
  return form ? String(get(HTMLFormElement.prototype, "action", form) || "") : "";
}
function formMethod(el) {
  const own = low(attr(el, "formmethod"));
  if (own === "get" || own === "post" || own === "dialog") return own;
  const form = ownerForm(el);
  return form ? low(get(HTMLFormElement.prototype, "method", form)) || "get" : "get";
}
function scrollState() {
  const root = docElement();
  const size = viewport();
  return {
    y: Math.round(window.scrollY || 0),
    height: Math.round((root && root.scrollHeight) || 0),
    viewport: size.height,
    width: size.width,
  };
}
function pageUrl() {
  return clip(location.href, 2000);
}
function pageTitle() {
  return clip(get(Document.prototype, "title", document), 300);
}

function scan() {
  const masks = qsa("iframe[src]").filter((f) => paymentHost(hostOf(attr(f, "src"))) && shown(f));
  const paymentFrame = masks.length > 0;
  const candidates = qsa(CANDIDATES).slice(0, MAX.candidates);
  const scored = [];
  let hiddenSecrets = 0;
  let cardField = false;
  candidates.forEach((el, position) => {
    if (typeOf(el) === "hidden") return;
    if (sensitive(el)) {
      if (shown(el)) {
        hiddenSecrets++;
        masks.push(el);
        if (CARD_FIELD.test(low(attr(el, "autocomplete")))) cardField = true;
      }
      return;
    }
    if (el.disabled === true || !shown(el)) return;
    if (isField(el) && CARD_FIELD.test(low(attr(el, "autocomplete")))) cardField = true;
    const box = boxOf(el);
    scored.push({ el, position, box, distance: distance(box) });
  });
  const payment = paymentHost(location.hostname) || paymentFrame || cardField;
  return { masks, scored, hiddenSecrets, payment };
}

function markMasks(masks) {
  for (const el of masks.slice(0, MASKED_AT_MOST)) Element.prototype.setAttribute.call(el, MASK_ATTRIBUTE, "");
}

function formMaterial(form) {
  return formFields(form)
    .slice(0, 200)
    .map((c) => {
      const value = c.value === null || c.value === undefined ? "" : String(c.value);
      return [String(c.name || ""), typeOf(c), sensitive(c) ? value.length : value.slice(0, 2000), c.checked ? 1 : 0];
    });
}
function formRecord(form) {
  const fields = [];
  for (const c of formFields(form)) {
    if (fields.length >= MAX.fields) break;
    if (!c.name || sensitive(c) || !isField(c)) continue;
    const type = typeOf(c);
    let value = c.value;
    if (type === "checkbox" || type === "radio") value = c.checked ? c.value || "on" : "";
    fields.push({ label: cut(String(c.name), 80), value: clip(value, MAX.fieldValue) });
  }
  return {
    action: clip(get(HTMLFormElement.prototype, "action", form), MAX.href),
    method: low(get(HTMLFormElement.prototype, "method", form)) || "get",
    sensitive: formFields(form).some((c) => typeOf(c) !== "hidden" && sensitive(c)),
    fields,
  };
}

function elementRecord(el, id, formIndex) {
  const tag = low(tagOf(el));
  const text = visibleText(el);
  const name = accessibleName(el);
  const isSubmitter = submitter(el) && ownerForm(el) !== null;
  let href = "";
  let method = "";
  if (tag === "a") {
    href = cut(String(el.href || ""), MAX.href);
    method = "get";
  } else if (isSubmitter) {
    href = cut(formAction(el), MAX.href);
    method = formMethod(el);
  }
  const role = clip(attr(el, "role"), 30);
  const type = clip(el.type, 30);
  const nameProp = cut(String(el.name || ""), 80);
  const kind = tag === "a" || low(role) === "link" ? "link" : isField(el) ? "field" : "button";
  const box = boxOf(el);
  const size = viewport();
  return {
    record: {
      id,
      tag,
      type,
      role,
      kind,
      label: text || name || nameProp,
      text,
      name,
      mismatch: text !== "" && name !== "" && !norm(text).includes(norm(name)) && !norm(name).includes(norm(text)),
      href,
      method,
      submit: isSubmitter,
      form: formIndex,
      inView: box.bottom > 0 && box.top < size.height && box.right > 0 && box.left < size.width,
      rect: [Math.round(box.left), Math.round(box.top), Math.round(box.width), Math.round(box.height)],
      key: "",
    },
    material: [tag, low(el.type), role, text, name, href, method, nameProp],
  };
}

// Elements, forms, keys and the fingerprint of the page as it is now.
function describe(found) {
  const chosen = found.scored
    .slice()
    .sort((a, b) => a.distance - b.distance || a.position - b.position)
    .slice(0, MAX.elements)
    .sort((a, b) => a.position - b.position);
  const forms = [];
  const formElements = [];
  const formMaterials = [];
  const formIndex = (form) => {
    if (!form) return -1;
    const known = formElements.indexOf(form);
    if (known >= 0) return known;
    if (formElements.length >= MAX.forms) return -1;
    formElements.push(form);
    forms.push(formRecord(form));
    formMaterials.push(formMaterial(form));
    return formElements.length - 1;
  };
  const elements = [];
  const materials = [];
  chosen.forEach((entry, id) => {
    const index = formIndex(ownerForm(entry.el));
    const { record, material } = elementRecord(entry.el, id, index);
    record.key = sha256(JSON.stringify([material, index >= 0 ? formMaterials[index] : null])).slice(0, 32);
    elements.push({ record, el: entry.el });
    materials.push(material);
  });
  const u = location.origin + location.pathname + location.search;
  const fingerprint = sha256(
    JSON.stringify({ u, p: found.payment, e: materials.map((m) => m.map((part) => part.replace(/\d+/g, "#"))) }),
  );
  return { elements, forms, formElements, fingerprint };
}

function visibleTextAround() {
  const root = docBody() || docElement();
  if (!root) return "";
  const walker = Document.prototype.createTreeWalker.call(document, root, NodeFilter.SHOW_TEXT);
  const distances = new Map();
  const pieces = [];
  let visited = 0;
  let running = 0;
  while (visited < MAX.textNodes) {
    const node = walker.nextNode();
    if (!node) break;
    visited++;
    const text = String(node.data).replace(/\s+/g, " ").trim();
    const parent = node.parentElement;
    if (!text || !parent || Element.prototype.closest.call(parent, NOT_PAGE_TEXT)) continue;
    if (!distances.has(parent)) distances.set(parent, shown(parent) ? distance(boxOf(parent)) : -1);
    const d = distances.get(parent);
    if (d >= 0) pieces.push({ text, distance: d, number: running++ });
  }
  const order = pieces.slice().sort((a, b) => a.distance - b.distance || a.number - b.number);
  const taken = [];
  let budget = MAX.text;
  for (const piece of order) {
    if (budget <= 0) break;
    taken.push(piece);
    budget -= piece.text.length + 1;
  }
  taken.sort((a, b) => a.number - b.number);
  let out = "";
  let previous = -2;
  for (const piece of taken) {
    if (out === "" && previous === -2) out = piece.text;
    else out += (piece.number === previous + 1 ? " " : " … ") + piece.text;
    previous = piece.number;
  }
  return cut(out, MAX.text);
}

function observe(found) {
  markMasks(found.masks);
  const described = describe(found);
  return {
    url: pageUrl(),
    title: pageTitle(),
    text: visibleTextAround(),
    elements: described.elements.map((e) => e.record),
    forms: described.forms,
    payment: found.payment,
    hiddenSecrets: found.hiddenSecrets,
    scroll: scrollState(),
    fingerprint: described.fingerprint,
  };
}

function act(action, expected, target, value, found) {
  const expectation = expected !== null && typeof expected === "object" ? expected : {};
  const described = describe(found);
  if (described.fingerprint !== expectation.f) return { error: "A página mudou. Lê-a novamente antes de agir." };
  if (!Number.isInteger(target) || target < 0 || target >= described.elements.length)
    return { error: "Elemento indisponível." };
  const { record, el } = described.elements[target];
  if (record.key !== expectation.k) return { error: "O elemento mudou. Lê a página novamente antes de agir." };
  if (action === "click") {
    if (found.payment)
      return {
        error: "Esta página tem um formulário de pagamento. O VornWork não clica nem paga aqui; termina tu esse passo.",
      };
    const form = ownerForm(el);
    const index = form ? described.formElements.indexOf(form) : -1;
    if (index >= 0 && described.forms[index].sensitive)
      return { error: "Conclui este formulário sensível manualmente no browser." };
    if (tagOf(el) === "A") Element.prototype.setAttribute.call(el, "target", "_self");
    HTMLElement.prototype.click.call(el);
    return { ok: true };
  }
  const tag = tagOf(el);
  const fillable =
    (tag === "TEXTAREA" || (tag === "INPUT" && FILL_TYPES.includes(typeOf(el)))) && !sensitive(el) && !el.readOnly;
  if (!fillable) return { error: "Este campo requer intervenção manual." };
  const proto = tag === "TEXTAREA" ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, "value").set.call(el, String(value));
  EventTarget.prototype.dispatchEvent.call(el, new Event("input", { bubbles: true }));
  EventTarget.prototype.dispatchEvent.call(el, new Event("change", { bubbles: true }));
  return { ok: true };
}

function pointTarget(el) {
  const hit = Element.prototype.closest.call(el, POINT_TARGETS) || el;
  const control = tagOf(hit) === "LABEL" && hit.control ? hit.control : hit;
  const form = ownerForm(control);
  const { record, material } = elementRecord(hit, 0, -1);
  const formRec = form ? formRecord(form) : null;
  const text = tagOf(hit) === "IFRAME" ? clip(attr(hit, "title")) : visibleText(hit) || visibleText(el);
  return {
    tag: record.tag,
    type: record.type,
    role: record.role,
    text,
    name: record.name,
    mismatch: record.mismatch,
    href: record.href,
    method: record.method,
    submit: record.submit,
    form: formRec,
    editable: (isField(control) && tagOf(control) !== "SELECT") || control.isContentEditable === true,
    sensitive: sensitive(control),
    frame: tagOf(hit) === "IFRAME" ? cut(String(hit.src || ""), MAX.href) : "",
    rect: record.rect,
    key: sha256(JSON.stringify([material, form ? formMaterial(form) : null])).slice(0, 32),
  };
}

function point(action, target, found) {
  let el;
  if (action === "point") {
    const size = viewport();
    const x = target && typeof target === "object" ? Number(target.x) : NaN;
    const y = target && typeof target === "object" ? Number(target.y) : NaN;
    if (!Number.isFinite(x) || !Number.isFinite(y) || x < 0 || y < 0 || x >= size.width || y >= size.height)
      return { error: "Coordenadas fora do ecrã." };
    el = Document.prototype.elementFromPoint.call(document, x, y);
    for (let depth = 0; el && el.shadowRoot && depth < 8; depth++) {
      const inner = el.shadowRoot.elementFromPoint(x, y);
      if (!inner || inner === el) break;
      el = inner;
    }
  } else {
    el = get(Document.prototype, "activeElement", document);
    for (let depth = 0; el && el.shadowRoot && el.shadowRoot.activeElement && depth < 8; depth++)
      el = el.shadowRoot.activeElement;
  }
  let targetRecord = null;
  if (el && el !== docBody() && el !== docElement()) {
    targetRecord = pointTarget(el);
  }
  return {
    url: pageUrl(),
    title: pageTitle(),
    payment: found.payment,
    hiddenSecrets: found.hiddenSecrets,
    scroll: scrollState(),
    target: targetRecord,
  };
}

function _vornworkDOM(action, expected, target, value) {
  try {
    if (action === "digest") return { digest: sha256(value === null || value === undefined ? "" : String(value)) };
    const known = ["observe", "scroll", "click", "fill", "probe", "mask", "point", "focus"];
    if (!known.includes(action)) return { error: "Ação não suportada." };
    if (action === "scroll") {
      const step = Math.round(viewport().height * 0.8);
      window.scrollBy(0, value === "up" ? -step : step);
      return _vornworkDOM("observe", null, null, "");
    }
    const found = scan();
    if (action === "probe") {
      markMasks(found.masks);
      return { url: pageUrl(), payment: found.payment, hiddenSecrets: found.hiddenSecrets, masked: found.masks.length };
    }
    if (action === "mask") {
      markMasks(found.masks);
      return {
        url: pageUrl(),
        title: pageTitle(),
        payment: found.payment,
        hiddenSecrets: found.hiddenSecrets,
        scroll: scrollState(),
      };
    }
    if (action === "point" || action === "focus") return point(action, target, found);
    if (action === "observe") return observe(found);
    return act(action, expected, target, value, found);
  } catch {
    return { error: "Não foi possível ler ou atuar nesta página." };
  }
}

function _vornworkJSON(action, expected, target, value) {
  const answer = _vornworkDOM(action, expected, target, value);
  let text = JSON.stringify(answer);
  if (text.length > LIMIT && typeof answer.text === "string") {
    answer.text = cut(answer.text, Math.max(0, answer.text.length - (text.length - LIMIT)));
    text = JSON.stringify(answer);
  }
  while (text.length > LIMIT && Array.isArray(answer.elements) && answer.elements.length > 0) {
    answer.elements = answer.elements.slice(0, Math.floor(answer.elements.length / 2));
    answer.forms = [];
    text = JSON.stringify(answer);
  }
  if (text.length > LIMIT) return JSON.stringify({ error: "A página é demasiado grande para ler." });
  return text;
}
