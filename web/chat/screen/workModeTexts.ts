// Texts of the chat's work mode: what a work request says when it cannot start, and the welcome view's notes.

export const workModeTexts = {
  unavailable: "O VornWork não está disponível neste cliente.",
  temporary: "Usa uma conversa guardada para acompanhar a tarefa.",
  noAttachments: "O browser cloud ainda não recebe anexos. Retira-os antes de enviar.",
  answered: "Resposta enviada ao agente.",
  delivered: "Enviado. O agente lê no próximo passo.",
  modeFailed: "Não foi possível mudar o modo de aprovação.",
  tasksChunkFailed: "Não foi possível abrir as tarefas. Tenta de novo.",
  cloudSummary: "Corre na cloud, com confirmações antes de agir",
  cloudOpenEnded: "Pesquisa, documentos, ficheiros e um browser na cloud.",
  cloudBrowser: "Um browser na cloud.",
  pagesSentTo: (model: string, base: string, providers: readonly string[]) =>
    `As páginas são enviadas a ${model} (${base}) · fornecedores: ${providers.join(", ")}. `,
  pagesSent: "As páginas são enviadas ao modelo. ",
  noLocalAccess: "Não tem acesso às contas ou ficheiros do teu PC.",
} as const;
