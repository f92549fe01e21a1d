// Fixed texts of the live browser view, the replay, the thumbnail and the viewer.

export type LiveConnection = "a-ligar" | "ligado" | "a-religar" | "indisponivel" | "terminado";

export const liveStateLabels: Readonly<Record<LiveConnection, string>> = {
  "a-ligar": "A ligar…",
  ligado: "Ao vivo",
  "a-religar": "A religar…",
  indisponivel: "Vista ao vivo indisponível",
  terminado: "Sessão do browser terminada",
};

export const liveTexts = {
  section: "Browser da tarefa, ao vivo",
  userControls: "Estás a controlar",
  agentControls: "O agente está a controlar",
  asks: "O agente pede-te que assumas o controlo: ",
  screen: "Ecrã do browser da tarefa",
  keyboard: "Teclado do browser da tarefa: o que escreves vai para o site. Shift+Esc para sair.",
  frameAltUser: "Browser da tarefa ao vivo. Estás a controlar.",
  frameAltAgent: "Browser da tarefa ao vivo. O agente está a controlar.",
  fallbackAlt: "Última captura do browser da tarefa (campos sensíveis tapados)",
  ended: "A sessão do browser terminou.",
  waiting: "À espera da primeira imagem…",
  masked: "Campos sensíveis tapados",
  authorise: "Autorizar um site novo",
  authoriseText: " não está autorizado nesta tarefa. Autorizar e abrir? O agente também passa a poder usá-lo.",
  cancel: "Cancelar",
  authoriseOpen: "Autorizar e abrir",
  typeForm: "Escrever no browser",
  hide: "Ocultar o que escrevo",
  typePlaceholder: "Texto a enviar para o site",
  send: "Enviar",
  backspace: "Apagar (Backspace)",
  keepSession: "Manter sessão iniciada",
  keepSessionText:
    " As cookies deste site ficam guardadas e cifradas no servidor (30 dias), separadas do teu browser, para tarefas futuras neste site. O modelo nunca as vê. Podes apagá-las nas Definições.",
  notNow: "Agora não",
  handBack: "Devolver ao agente",
  takeOver: "Assumir o controlo",
  stop: "Parar",
  stopLabel: "Parar tarefa",
  hint: "Clica no ecrã e escreve com o teclado (Shift+Esc larga o teclado). O agente está em pausa e não vê o que escreves.",
  noAccess: "Sem acesso a este browser.",
  tooMany: "Demasiadas janelas abertas.",
  commandFailed: "Não foi possível concluir.",
  inputFailed: "O browser não recebeu o último gesto.",
} as const;

export const liveLabels = {
  fps: (n: number) => `${n} fps`,
  fpsLabel: (n: number) => `${n} imagens por segundo`,
  keepSessionAsk: (host: string) => `Manter sessão iniciada em ${host}?`,
  sessionKept: (host: string) => `Sessão de ${host} guardada.`,
} as const;

export const replayTexts = {
  section: "Replay da tarefa",
  title: "O que o agente fez",
  previous: "Passo anterior",
  next: "Passo seguinte",
  slider: "Percorrer o que o agente fez",
  note: "Só o controlo do agente, com os campos sensíveis tapados; apagado 1 h depois da tarefa.",
  gone: "Esta imagem já não está disponível.",
  lastShotAlt: "Última captura do browser VornWork",
  lastShotCaption: "Captura do último passo · campos sensíveis tapados",
  step: (i: number, n: number, label: string) => `Passo ${i} de ${n}: ${label}`,
} as const;

export type ThumbState = "ao-vivo" | "precisa" | "tu" | "terminada";

export const thumbLabels: Readonly<Record<ThumbState, string>> = {
  "ao-vivo": "Ao vivo",
  precisa: "Precisa de ti",
  tu: "Estás a controlar",
  terminada: "Ver o que o agente fez",
};

export const thumbTexts = {
  finished: "Ver o que o agente fez no browser, em ecrã inteiro",
  open: (label: string) => `Abrir o browser da tarefa em ecrã inteiro (${label.toLowerCase()})`,
  compactLive: "Browser ao vivo",
  close: "Fechar",
} as const;
