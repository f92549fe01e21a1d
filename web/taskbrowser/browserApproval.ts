import { cutCodePoints } from "../work/codePoints";
import { redactFinancial } from "./financialRedaction";
import type { PageObservation } from "./observation";
import { elementUnavailableText, riskReasonTexts } from "./taskBrowserTexts";

/** One click or form fill proposed by the model. */
export interface BrowserAction {
  action: "click" | "fill";
  target: number;
  value: string;
  reason: string;
}

/** What the approval card shows about one prepared action; names as in the service's pending approvals. */
export interface BrowserApproval {
  action: "click" | "fill";
  site: string;
  targetOrigin: string;
  crossOrigin: boolean;
  text: string;
  name: string;
  mismatch: boolean;
  href: string;
  method: string;
  submit: boolean;
  value: string;
  form: { action: string; fields: Array<{ label: string; value: string }> } | null;
  reason: string;
  risk: "high" | "normal";
  riskReasons: string[];
}

// English words whole, Portuguese ones anywhere in the text.
const riskyVocabulary =
  /\b(delete|remove|erase|destroy|unsubscribe|deactivate|cancel (my |the )?(subscription|account|order|plan|membership)|close (my )?account|pay|payment|buy|purchase|place order|order now|checkout|check out|transfer|send money|donate|confirm (the )?(payment|order|purchase))\b|eliminar|apagar|remover|excluir|anular|desativar|cancelar (a |o )?(subscri[cç][aã]o|assinatura|conta|encomenda|pedido|plano)|fechar (a )?conta|desinscrever|pagar|pagamento|comprar|compra\b|encomendar|finalizar (a )?(compra|encomenda)|transferir|transfer[eê]ncia|enviar dinheiro|doar|donativo|subscrever|confirmar (o |a )?(pagamento|pedido|encomenda|compra)/iu;

function originOf(address: string): string | null {
  try {
    return new URL(address).origin;
  } catch {
    return null;
  }
}

/** The card's record for `action` on the observed page; throws when the target names no element. */
export function buildBrowserApproval(observation: PageObservation, action: BrowserAction): BrowserApproval {
  const element = Number.isInteger(action.target) ? observation.elements[action.target] : undefined;
  if (!element) throw new Error(elementUnavailableText);
  const click = action.action === "click";
  const siteOrigin = originOf(observation.url) ?? "";
  const linkOrigin = click && element.href !== "" ? originOf(element.href) : null;
  const targetOrigin = linkOrigin ?? siteOrigin;
  const crossOrigin = targetOrigin !== siteOrigin;
  const ownForm = click && element.form >= 0 ? observation.forms[element.form] : undefined;
  const form = ownForm ? { action: ownForm.action, fields: ownForm.fields.map((field) => ({ ...field })) } : null;
  const submit = click && element.submit;
  const method = click ? element.method : "";

  const riskReasons: string[] = [];
  if (submit) riskReasons.push(method === "post" ? riskReasonTexts.submitPost : riskReasonTexts.submit);
  if (click && riskyVocabulary.test([element.text, element.name, element.href, form?.action ?? ""].join(" "))) {
    riskReasons.push(riskReasonTexts.vocabulary);
  }
  if (crossOrigin) riskReasons.push(riskReasonTexts.crossOrigin(targetOrigin));
  if (element.mismatch) riskReasons.push(riskReasonTexts.mismatch);

  return {
    action: action.action,
    site: observation.url,
    targetOrigin,
    crossOrigin,
    text: element.text,
    name: element.name,
    mismatch: element.mismatch,
    href: click ? element.href : "",
    method,
    submit,
    value: click ? "" : action.value,
    form,
    reason: redactFinancial(cutCodePoints(action.reason.replace(/\s+/gu, " ").trim(), 300)),
    risk: riskReasons.length > 0 ? "high" : "normal",
    riskReasons,
  };
}
