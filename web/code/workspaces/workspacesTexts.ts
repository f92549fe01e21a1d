// The coding page's own texts: failures of its list, uploads and open requests from other devices.
export const listFullText = "Sem espaço para guardar novas sessões neste computador.";
export const uploadFailedText =
  "Não foi possível sincronizar todo o histórico. As sessões continuam guardadas neste computador.";
export const uploadFailedPlainText = "Não foi possível sincronizar o histórico.";
export const appClosedText = "Aplicação fechada.";
export const appClosingText = "A aplicação está a fechar.";
export const unknownResumeText = "O histórico local não está neste computador. Abre uma nova sessão.";
export const folderNotApprovedText =
  "Esta pasta ainda não foi autorizada neste computador. Abre-a primeiro na app do computador.";
export const openTimedOutText = "A sessão demorou a abrir. Tenta retomá-la no histórico.";
export const fallbackComputerName = "Computador";
export const fallbackComputerPlatform = "macos";
