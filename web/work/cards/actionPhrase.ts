// What an approval card calls the pending action.

import { codePointLength, cutCodePoints } from "../codePoints";
import { pageHost } from "../format";
import type { PendingApproval } from "../records";
import { toolPhrases } from "./cardTexts";

const SHORT_MAX = 60;

/** White space runs made one blank, trimmed, and above 60 characters cut to 59 and "…". */
export function shortElementText(text: string): string {
  const flat = text.replace(/\s+/g, " ").trim();
  return codePointLength(flat) > SHORT_MAX ? `${cutCodePoints(flat, SHORT_MAX - 1)}…` : flat;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** The tool of a tool call, or "" for a page action. */
export function pendingTool(pending: PendingApproval): string {
  return pending.action === "ferramenta" ? (pending.ferramenta ?? "") : "";
}

/** The phrase that names the action in the card's title ("clicar em «Comprar»"). */
export function actionPhrase(pending: PendingApproval): string {
  const short = shortElementText(pending.text || pending.label);
  const tool = pendingTool(pending);
  if (tool === "terminal" || tool === "python") return toolPhrases[tool];
  if (tool === "ler_pagina") return pending.site ? `ler ${pageHost(pending.site)}` : "ler esta página";
  if (tool === "abrir_site") return `abrir ${pageHost(pending.site)}`;
  if (pending.action === "fill") return short ? `preencher «${short}»` : "preencher este campo";
  if (pending.submit === true) return "enviar este formulário";
  if (pending.crossOrigin === true) {
    return pending.targetOrigin ? `abrir outro site (${pageHost(pending.targetOrigin)})` : "abrir outro site";
  }
  if (pending.conector) return `usar ${text(pending.conector.servidor)} · ${text(pending.conector.ferramenta)}`;
  if (pending.action === "ferramenta") return "executar esta ação";
  return short ? `clicar em «${short}»` : "clicar neste elemento";
}
