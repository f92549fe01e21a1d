// The welcome view's texts: the greeting and the suggestion chips.

/** The first word of the user's name, or null. */
export function firstName(name: string | null): string | null {
  const word = (name ?? "").trim().split(/\s+/)[0] ?? "";
  return word === "" ? null : word;
}

/** The greeting of the first render, before the clock is read. */
export function helloGreeting(name: string | null): string {
  const first = firstName(name);
  return first ? `Olá, ${first}` : "Olá";
}

/** The greeting by the local hour. */
export function timeGreeting(name: string | null, hour: number): string {
  const greeting = hour < 12 ? "Bom dia" : hour < 20 ? "Boa tarde" : "Boa noite";
  const first = firstName(name);
  return first ? `${greeting}, ${first}` : greeting;
}

export type WelcomeChip = { title: string; prompt: string };

export const welcomeChips: readonly WelcomeChip[] = [
  {
    title: "Escrever um email",
    prompt: "Ajuda-me a escrever um email profissional a adiar uma reunião para a próxima semana.",
  },
  { title: "Explicar código", prompt: "Explica-me como funciona o async/await em JavaScript, com um exemplo simples." },
  { title: "Ter uma ideia", prompt: "Dá-me três ideias criativas para um nome de uma app de produtividade." },
  { title: "Aprender algo", prompt: "Explica-me a teoria da relatividade como se eu tivesse 12 anos." },
  { title: "Notícias de hoje", prompt: "Quais são as principais notícias de hoje em Portugal?" },
  { title: "Plano de treino", prompt: "Faz-me um plano de treino semanal simples para começar a correr." },
  { title: "Receita rápida", prompt: "Sugere-me um jantar rápido e saudável com o que costuma haver em casa." },
  { title: "Resumir um tema", prompt: "Resume-me os pontos essenciais da Revolução Industrial em 5 tópicos." },
  { title: "Rever um texto", prompt: "Corrige a ortografia e melhora a clareza deste texto:\n\n" },
  { title: "Criar um documento", prompt: "Cria-me um PDF com um guia de boas práticas para reuniões eficazes." },
];

export const shownChips = 4;

/** Four chips drawn at random: a uniform shuffle of all ten, the first four kept. */
export function drawChips(random: () => number = Math.random): WelcomeChip[] {
  const chips = [...welcomeChips];
  for (let index = chips.length - 1; index > 0; index -= 1) {
    const other = Math.floor(random() * (index + 1));
    [chips[index], chips[other]] = [chips[other] as WelcomeChip, chips[index] as WelcomeChip];
  }
  return chips.slice(0, shownChips);
}
