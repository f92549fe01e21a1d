/** Where the suggestion mail goes. */
export const supportEmail = "suporte@kelvadore.ai";
