// The composer's own wording, in one place for the component and its tests.

export const defaultPlaceholder = "Escreve uma mensagem…";
export const imagePlaceholder = "Descreve a imagem que queres criar…";
export const imageInputLabel = "Descreve a imagem";

export const visionRefusedText = "Não é possível processar imagens de momento.";
export const uploadFailedText = "falha no upload";
export const imageWithAttachmentsText = "Para criar uma imagem, retira os anexos e descreve o que queres ver.";
export const sendFailedText = "Não foi possível enviar.";
export const handedBackText = "A mensagem não foi enviada — voltou para aqui para a reenviares.";
export const micFailedText = "não foi possível abrir o micro";
export const transcriptionFailedText = "a transcrição falhou";

export const recordingText = "A gravar… toca no microfone para terminar";
export const transcribingText = "A transcrever…";
