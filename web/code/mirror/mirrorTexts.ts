// What the presence answers other devices and shows when this computer cannot reach the service.
export const presenceRefusedText = "Não foi possível ligar este computador.";
export const presenceOfflineText = "Sem ligação.";
export const projectGoneText = "O projeto deixou de estar disponível neste computador.";
export const openFailedText = "Não foi possível abrir a sessão.";
