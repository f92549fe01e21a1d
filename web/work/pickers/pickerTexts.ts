// Fixed texts of the work mode's pickers around the composer.

import type { ApprovalMode } from "../records";

export type ApprovalModeOption = { readonly value: ApprovalMode; readonly label: string; readonly description: string };

export const approvalModes: readonly ApprovalModeOption[] = [
  {
    value: "automatico",
    label: "Automático",
    description:
      "Um revisor aprova as ações de rotina e escala o que for incerto. Apagar, enviar dinheiro e pagar pedem-te sempre.",
  },
  { value: "manual", label: "Perguntar sempre", description: "Cada clique e preenchimento pede a tua aprovação." },
];

export const pickerTexts = {
  modeGroup: "Modo da conversa",
  chat: "Chat",
  work: "Work",
  approval: "Aprovação das ações",
  connectors: "Conectores",
  connectorsGroup: (rotulo: string) => `${rotulo} que a tarefa pode usar`,
  chosen: (k: number, n: number) => `: ${k} de ${n} escolhidos`,
  withError: "com erro",
  failedTip: (name: string, erro: string) => `${name}: falhou no último teste (${erro.slice(0, 120)})`,
  usesTip: (name: string) => `A tarefa pode usar ${name}`,
  skipsTip: (name: string) => `A tarefa não usa ${name}`,
  templates: "Modelos de tarefa",
} as const;
