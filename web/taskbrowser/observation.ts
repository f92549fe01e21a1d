import { cutCodePoints } from "../work/codePoints";
import { redactFinancial } from "./financialRedaction";
import {
  hiddenSecretsNote,
  invalidBrowserAnswerText,
  moreAboveNote,
  moreBelowNote,
  pageNotReadyText,
  pageTooLargeText,
  paymentNote,
} from "./taskBrowserTexts";

/** Raw observation strings above this many characters are refused before parsing. */
export const maxObservationChars = 262_144;

export interface ObservedElement {
  id: number;
  tag: string;
  type: string;
  role: string;
  kind: "link" | "field" | "button";
  label: string;
  text: string;
  name: string;
  mismatch: boolean;
  href: string;
  method: string;
  submit: boolean;
  /** The index of the element's form in `forms`, or -1. */
  form: number;
  inView: boolean;
  rect: [number, number, number, number];
  key: string;
}

export interface ObservedForm {
  action: string;
  method: string;
  sensitive: boolean;
  fields: Array<{ label: string; value: string }>;
}

export interface PageObservation {
  url: string;
  title: string;
  text: string;
  elements: ObservedElement[];
  forms: ObservedForm[];
  payment: boolean;
  hiddenSecrets: number;
  scroll: { y: number; height: number; viewport: number; width: number };
  fingerprint: string;
}

/** What the model reads of an observation: no forms, values, keys, rectangles or fingerprint. */
export interface ModelObservation {
  url: string;
  title: string;
  text: string;
  elements: Array<{ id: number; kind: string; label: string; type?: string; href?: string; inView?: false }>;
  notes?: string[];
}

type Fields = Record<string, unknown>;

const isRecord = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const text = (value: unknown, max: number) => (typeof value === "string" ? cutCodePoints(value, max) : "");
const finite = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const record = (value: unknown): Fields => (isRecord(value) ? value : {});

function readElement(value: unknown, id: number): ObservedElement {
  const e = record(value);
  const rect = list(e.rect);
  return {
    id,
    tag: text(e.tag, 20),
    type: text(e.type, 30),
    role: text(e.role, 30),
    kind: e.kind === "link" || e.kind === "field" ? e.kind : "button",
    label: text(e.label, 160),
    text: text(e.text, 160),
    name: text(e.name, 160),
    mismatch: e.mismatch === true,
    href: text(e.href, 2_000),
    method: text(e.method, 10).toLowerCase(),
    submit: e.submit === true,
    form: Number.isInteger(e.form) ? (e.form as number) : -1,
    inView: e.inView === true,
    rect: [finite(rect[0]), finite(rect[1]), finite(rect[2]), finite(rect[3])],
    key: text(e.key, 64),
  };
}

function readForm(value: unknown): ObservedForm {
  const f = record(value);
  return {
    action: text(f.action, 2_000),
    method: text(f.method, 10).toLowerCase(),
    sensitive: f.sensitive === true,
    fields: list(f.fields)
      .slice(0, 20)
      .map((field) => {
        const r = record(field);
        return { label: text(r.label, 80), value: text(r.value, 200) };
      }),
  };
}

/** Checks and clips the page script's answer; throws an error with the text the model reads. */
export function readObservation(value: unknown): PageObservation {
  let parsed = value;
  if (typeof value === "string") {
    if (value.length > maxObservationChars) throw new Error(pageTooLargeText);
    parsed = JSON.parse(value);
  }
  if (!isRecord(parsed)) throw new Error(invalidBrowserAnswerText);
  if (typeof parsed.error === "string") throw new Error(cutCodePoints(parsed.error, 300));
  if (typeof parsed.fingerprint !== "string" || parsed.fingerprint === "") throw new Error(pageNotReadyText);
  const scroll = record(parsed.scroll);
  return {
    url: text(parsed.url, 2_000),
    title: text(parsed.title, 300),
    text: text(parsed.text, 14_000),
    elements: list(parsed.elements)
      .slice(0, 120)
      .map((element, id) => readElement(element, id)),
    forms: list(parsed.forms).slice(0, 8).map(readForm),
    payment: parsed.payment === true,
    hiddenSecrets: finite(parsed.hiddenSecrets),
    scroll: {
      y: finite(scroll.y),
      height: finite(scroll.height),
      viewport: finite(scroll.viewport),
      width: finite(scroll.width),
    },
    fingerprint: cutCodePoints(parsed.fingerprint, 128),
  };
}

/** The model's view of a page: redacted texts, element ids and kinds, and notes on what it cannot see. */
export function observationForModel(observation: PageObservation): ModelObservation {
  const elements = observation.elements.map((element) => {
    const view: ModelObservation["elements"][number] = {
      id: element.id,
      kind: element.kind,
      label: redactFinancial(element.label),
    };
    if (element.kind === "field" && element.type !== "") view.type = element.type;
    if (element.href !== "") view.href = redactFinancial(element.href);
    if (!element.inView) view.inView = false;
    return view;
  });
  const notes: string[] = [];
  const { payment, hiddenSecrets, scroll } = observation;
  if (payment) notes.push(paymentNote);
  if (hiddenSecrets !== 0) notes.push(hiddenSecretsNote(hiddenSecrets));
  if (scroll.height !== 0 && scroll.y + scroll.viewport < scroll.height - 8) notes.push(moreBelowNote);
  if (scroll.y > 8) notes.push(moreAboveNote);
  // Addresses are redacted too: a query string may carry a card number or an IBAN, and the model acts by ids only.
  const view: ModelObservation = {
    url: redactFinancial(observation.url),
    title: redactFinancial(observation.title),
    text: redactFinancial(observation.text),
    elements,
  };
  if (notes.length > 0) view.notes = notes;
  return view;
}
