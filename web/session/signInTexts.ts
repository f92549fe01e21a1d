/** Every sentence the sign-in shows when something goes wrong, in one table. */
export const signInTexts = {
  linkMismatch: "Esta ligação não corresponde ao pedido atual ou expirou. Inicia novamente o login na app.",
  tooManyAttempts: "Demasiadas tentativas. Aguarda um minuto antes de voltar a entrar.",
  authorizationUsed: "Esta autorização expirou ou já foi usada. Inicia novamente o login.",
  exchangeIncomplete: "O servidor não concluiu a autorização. Tenta novamente.",
  accountUnconfirmed: "Não foi possível confirmar a conta. Inicia novamente o login.",
  noConnection: "Não foi possível ligar ao servidor. Verifica a ligação e recomeça o login.",
  browserFailedOnStart: "Não foi possível abrir o browser. Tenta Abrir novamente.",
  browserFailedAgain: "Não foi possível abrir o browser. Recomeça o login.",
  requestExpired: "O pedido expirou. Escolhe um método para voltar a entrar.",
} as const;
