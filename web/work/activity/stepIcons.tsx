import {
  BookOpen,
  Brain,
  Check,
  ChartColumn,
  CircleAlert,
  CircleHelp,
  Eye,
  FileText,
  Globe,
  Hand,
  ImageIcon,
  MousePointerClick,
  Paperclip,
  Plug,
  Search,
  ShieldCheck,
  SquareTerminal,
  User,
  Users,
  type LucideIcon,
} from "lucide-react";
import { createElement, type ReactElement } from "react";
import type { StepLine } from "./stepLine";

const toolIcons: Readonly<Record<string, LucideIcon>> = {
  work_act: MousePointerClick,
  work_observe: Eye,
  work_scroll: Eye,
  work_back: Eye,
  abrir_site: Globe,
  ler_pagina: Globe,
  pesquisar_web: Search,
  pesquisar_biblioteca: BookOpen,
  memorias: Brain,
  ler_anexo: Paperclip,
  gerar_imagem: ImageIcon,
  criar_documento: FileText,
  criar_grafico: ChartColumn,
  terminal: SquareTerminal,
  python: SquareTerminal,
  delegar: Users,
  aguardar_subagentes: Users,
};

const dataIcons: Readonly<Record<string, LucideIcon>> = {
  pesquisa: Search,
  pagina: Globe,
  biblioteca: BookOpen,
  ficheiros: FileText,
  workspace: FileText,
};

const lineIcons: Readonly<Partial<Record<StepLine["icon"], LucideIcon>>> = {
  ok: Check,
  tu: User,
  pergunta: CircleHelp,
  revisor: ShieldCheck,
  controlo: Hand,
};

/** The icon of a step line; null draws the plain dot. */
function stepIcon(line: StepLine): LucideIcon | null {
  if (line.icon === "erro") return CircleAlert;
  const tool = line.ferramenta ?? "";
  if (toolIcons[tool]) return toolIcons[tool];
  if (tool.startsWith("mcp_")) return Plug;
  const dataType = typeof line.dados?.tipo === "string" ? line.dados.tipo : "";
  return dataIcons[dataType] ?? lineIcons[line.icon] ?? null;
}

export function stepIconElement(line: StepLine): ReactElement {
  const icon = stepIcon(line);
  if (icon === null) return createElement("span", { className: "vn-work-step-dot", "aria-hidden": true });
  return createElement(icon, { size: 14, className: "vn-work-step-icon", "aria-hidden": true });
}
