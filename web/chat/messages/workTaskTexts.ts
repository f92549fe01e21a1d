// What a message that holds a VornWork task says when the task view cannot be loaded.

export const workTaskTexts = {
  viewFailed: "Não foi possível abrir a tarefa.",
  retry: "Tentar de novo",
} as const;
