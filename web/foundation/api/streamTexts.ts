/** The reader of an event stream stopped at a line longer than it keeps. */
export const lineTooLongText =
  "A resposta do serviço trazia uma linha demasiado longa para ser lida; a leitura parou aqui.";
