// Prompt templates the composer offers while the text starts with "/".

export type SlashCommand = { cmd: string; label: string; template: string };

export const slashCommands: readonly SlashCommand[] = [
  { cmd: "/resumir", label: "Resumir um texto", template: "Resume o seguinte texto nos pontos essenciais:\n\n" },
  { cmd: "/traduzir", label: "Traduzir", template: "Traduz para inglês o seguinte texto:\n\n" },
  {
    cmd: "/corrigir",
    label: "Corrigir a escrita",
    template: "Corrige a ortografia e a gramática deste texto, mantendo o tom:\n\n",
  },
  {
    cmd: "/explicar",
    label: "Explicar de forma simples",
    template: "Explica de forma simples, como se eu não soubesse nada do assunto: ",
  },
  { cmd: "/email", label: "Escrever um email", template: "Escreve um email profissional em português sobre: " },
  { cmd: "/ideias", label: "Gerar ideias", template: "Dá-me 5 ideias criativas para: " },
];

const longestQuery = 24;

/** The commands the text asks for: only while it begins "/", holds no line break and is at most 24 characters. */
export function matchSlashCommands(text: string): SlashCommand[] {
  if (!text.startsWith("/") || /[\r\n]/.test(text) || [...text].length > longestQuery) return [];
  const typed = text.toLowerCase();
  return slashCommands.filter((command) => command.cmd.startsWith(typed));
}
