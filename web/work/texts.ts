// Fixed texts of the task views.

/** Shown while the service cannot be reached. */
export const offlineNotice = "Sem ligação — a tentar de novo";

/** "Começar" approves the plan as it is and is also the answer sent. */
export const planReviewButtons = { comecar: "Começar", editar: "Editar o plano" } as const;

export type DocumentFormat = "docx" | "xlsx" | "pptx";

export interface DocumentOffer {
  readonly rotulo: string;
  readonly pedido: string;
}

export const documentOffers: Readonly<Record<DocumentFormat, DocumentOffer>> = {
  docx: {
    rotulo: "Criar documento Word",
    pedido: "Cria um documento Word (docx) bem formatado com este resultado.",
  },
  xlsx: {
    rotulo: "Criar folha Excel",
    pedido: "Cria uma folha de cálculo Excel (xlsx) com as tabelas e os números deste resultado.",
  },
  pptx: {
    rotulo: "Criar apresentação",
    pedido: "Cria uma apresentação PowerPoint (pptx) com este resultado, um diapositivo por secção.",
  },
};

export type TaskTemplateId = "pesquisar" | "formulario" | "apresentacao" | "monitorizar" | "relatorio" | "imagens";

export interface TaskTemplate {
  readonly id: TaskTemplateId;
  readonly titulo: string;
  readonly pedido: string;
}

export const taskTemplates: readonly TaskTemplate[] = [
  {
    id: "pesquisar",
    titulo: "Pesquisar e comparar",
    pedido: "Pesquisa e compara [produtos ou serviços] e faz uma tabela com preços, prós e contras, com as fontes.",
  },
  {
    id: "formulario",
    titulo: "Preencher um formulário",
    pedido: "Preenche o formulário em [https://…] com estes dados: [dados]. Pára antes de enviar para eu confirmar.",
  },
  {
    id: "apresentacao",
    titulo: "Criar uma apresentação",
    pedido: "Cria uma apresentação de 8 diapositivos sobre [tema], com imagens e notas curtas.",
  },
  {
    id: "monitorizar",
    titulo: "Monitorizar um site",
    pedido: "Todos os dias às 9h, vê [https://…] e avisa-me se [o que mudar].",
  },
  {
    id: "relatorio",
    titulo: "Relatório de um ficheiro",
    pedido: "Analisa o ficheiro que anexei e cria um relatório Word com as conclusões principais e uma tabela resumo.",
  },
  { id: "imagens", titulo: "Criar imagens", pedido: "Cria 4 imagens para [uso] no estilo [estilo]." },
];

export type AttentionReason = "pergunta" | "checkpoint" | "controlo" | "aprovacao" | "plano";

/** Why a session waits for the user (its `motivo`). */
export const attentionLabels: Readonly<Record<AttentionReason, string>> = {
  pergunta: "Tem uma pergunta",
  checkpoint: "Pergunta se continua",
  controlo: "Precisa de ti no browser",
  aprovacao: "Precisa da tua aprovação",
  plano: "Plano para aprovar",
};

const START_SITE_EXAMPLE = "https://loja.exemplo.pt/auscultadores";

/** The chat's answer to a work request that names no start site. */
export const startSiteHint =
  "Diz-me em que site começar — por exemplo: «Compara os preços destes auscultadores em " +
  START_SITE_EXAMPLE +
  "». Por agora trabalho num browser e preciso de um site inicial; nas mensagens seguintes desta conversa já não é preciso repeti-lo.";
