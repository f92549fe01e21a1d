// Texts of the model-turn client and the agent loop.

export const networkFailureText = (message: string) => `Falha de rede a contactar a API Vorn: ${message}`;
export const streamBrokenText = "A ligação à API Vorn caiu a meio da resposta. Tenta novamente.";
export const turnSessionExpiredText = "Sessão expirada. Corre `zazuvedo login` para entrar de novo.";
export const turnHttpErrorText = (status: number) => `Erro do Vorn Code (HTTP ${status}).`;
export const streamErrorFallbackText = "erro do servidor Vorn";
export const cancelledWaitText = "Cancelado";
export const omittedImagesText = (count: number) => `[${count} imagem(ns) omitida(s): este modelo não recebe imagens.]`;

export const cancelledByUserText = "Cancelado pelo utilizador.";
export const unknownToolText = (name: string) => `Ferramenta desconhecida: ${name}`;
export const toolFailedText = (message: string) => `Erro na ferramenta: ${message}`;
export const stepLimitText = (steps: number) => `Limite de ${steps} passos atingido.`;
