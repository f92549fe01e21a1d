// What the app root says when a screen's script cannot be loaded.

export const lazyScreenTexts = {
  settingsFailed: "Não foi possível abrir as definições. Tenta novamente.",
  libraryFailed: "Não foi possível abrir a biblioteca. Tenta novamente.",
  profileFailed: "Não foi possível abrir o perfil. Tenta novamente.",
  codeFailed: "Não foi possível abrir o Vorn Code. Tenta novamente.",
  retry: "Tentar novamente",
} as const;
