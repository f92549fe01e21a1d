/** The update manager's state, one phase at a time. */
export type EstadoDaAtualizacao =
  | { fase: "inativa" }
  | { fase: "a-verificar"; silenciosa: boolean }
  | { fase: "disponivel"; versao: string; notas?: string }
  | { fase: "em-dia"; versaoAtual: string }
  | { fase: "a-descarregar"; versao: string; recebido: number; total?: number }
  | { fase: "a-instalar"; versao: string }
  | { fase: "pronta"; versao: string }
  | { fase: "erro"; mensagem: string };

export type FaseDaAtualizacao = EstadoDaAtualizacao["fase"];

/** One progress message of a download-and-install, in the order the updater sends them. */
export type ProgressoDaAtualizacao =
  { tipo: "inicio"; total?: number } | { tipo: "parte"; tamanho: number } | { tipo: "fim" };

/** What the updater's check found: a newer version with its release notes and its installation. */
export type AtualizacaoEncontrada = {
  version: string;
  body?: string;
  downloadAndInstall(onProgress: (message: ProgressoDaAtualizacao) => void): Promise<void>;
};

/** What the manager needs from outside: the shell's updater and process services. */
export type BackendDeAtualizacao = {
  ativo(): boolean;
  procurar(): Promise<AtualizacaoEncontrada | null>;
  reiniciar(): Promise<void>;
};
