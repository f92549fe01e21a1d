// What the chat says when a part of it that loads on demand cannot be loaded.

export const chunkTexts = {
  threadFailed: "Não foi possível mostrar as mensagens. Não significa que as tenhas perdido.",
  canvasFailed: "Não foi possível abrir o editor. Tenta de novo.",
  searchFailed: "Não foi possível abrir a pesquisa. Tenta de novo.",
  memoryFailed: "Não foi possível abrir a memória do grupo. Tenta de novo.",
  shortcutsFailed: "Não foi possível abrir os atalhos. Tenta de novo.",
  retry: "Tentar de novo",
} as const;
