// One event of a session as a line of the task's activity.

import type { StepData, WorkEvent } from "../records";
import { isResumeEvent } from "../taskHelpers";
import { shortDuration } from "./activityFormat";
import { resultCount, stepTexts } from "./activityTexts";

export type StepIcon = "passo" | "ok" | "erro" | "revisor" | "tu" | "pergunta" | "controlo";

export interface StepLine {
  readonly icon: StepIcon;
  readonly texto: string;
  readonly nota?: string;
  readonly dados?: StepData;
  readonly ferramenta?: string;
}

function line(icon: StepIcon, texto: string, extra: Omit<StepLine, "icon" | "texto"> = {}): StepLine {
  const out: { -readonly [K in keyof StepLine]: StepLine[K] } = { icon, texto };
  if (extra.nota) out.nota = extra.nota;
  if (extra.dados) out.dados = extra.dados;
  if (extra.ferramenta) out.ferramenta = extra.ferramenta;
  return out;
}

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function toolLine(event: WorkEvent): StepLine | null {
  if (event.fase !== "fim") return null;
  const icon = event.erro === true ? "erro" : "ok";
  // A call without a label is named by its tool.
  const label = event.rotulo ?? event.nome ?? "";
  const dados = event.dados;
  if (dados?.tipo === "pesquisa") {
    const results = Array.isArray(dados.resultados) ? dados.resultados.length : 0;
    const query = typeof dados.consulta === "string" ? dados.consulta : "";
    return line(icon, `${label}: «${query}» · ${resultCount(results)}`, { dados });
  }
  const texto = [label, event.resultado ?? ""].filter((part) => part !== "").join(": ");
  if (texto === "") return null;
  return line(icon, texto, { dados, ferramenta: event.nome });
}

function approvalLine(event: WorkEvent): StepLine | null {
  if (event.fase !== "decidida") return null;
  if (event.decisao === "escalada") return line("revisor", stepTexts.escalated, { nota: event.razao });
  const por = event.por ?? "";
  let icon: StepIcon = "erro";
  let outcome: string;
  if (event.decisao === "aprovada") {
    icon = por === "humano" ? "ok" : "revisor";
    if (por === "revisor") outcome = stepTexts.approvedByReviewer;
    else if (por === "site") outcome = stepTexts.allowedOnSite;
    else outcome = stepTexts.approvedByYou;
  } else if (event.decisao === "expirada") {
    outcome = stepTexts.expired;
  } else {
    outcome = por === "revisor" ? stepTexts.refusedByReviewer : stepTexts.refused;
  }
  const resumo = event.resumo ?? "";
  const texto = resumo ? `${resumo} — ${outcome}` : capitalised(outcome);
  return line(icon, texto, { nota: por !== "humano" ? event.razao : undefined });
}

function controlLine(event: WorkEvent): StepLine {
  switch (event.estado) {
    case "pedido":
      return line("controlo", stepTexts.controlAsked + (event.site ? ` em ${event.site}` : ""), {
        nota: event.motivo,
      });
    case "ativo":
      return line("tu", stepTexts.controlTaken);
    case "expirado":
      return line("erro", stepTexts.controlExpired);
    default: {
      if (event.porque === "tempo") return line("ok", stepTexts.controlTimeUp);
      if (event.porque === "sem-espectadores") return line("ok", stepTexts.controlNoViewers);
      const duration = shortDuration(event.duracaoMs);
      return line("ok", stepTexts.controlReturned + (duration ? stepTexts.after + duration : ""));
    }
  }
}

/** The line an event shows in the activity, or null for events that show none. */
export function stepLine(event: WorkEvent): StepLine | null {
  switch (event.tipo) {
    case "passo":
      return line("passo", event.texto ?? "");
    case "estado":
      return isResumeEvent(event) ? line("passo", stepTexts.resumed) : null;
    case "ferramenta":
      return toolLine(event);
    case "aprovacao":
      return approvalLine(event);
    case "pergunta":
      return event.resposta !== undefined
        ? line("tu", stepTexts.answered + event.resposta)
        : line("pergunta", event.texto ?? "");
    case "mensagem":
      return event.autor === "utilizador" ? line("tu", event.texto ?? "") : null;
    case "controlo":
      return controlLine(event);
    default:
      return null;
  }
}
