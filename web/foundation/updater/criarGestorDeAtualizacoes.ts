import { atualizadorDesktop } from "./atualizadorDesktop";
import type { AtualizacaoEncontrada, BackendDeAtualizacao, EstadoDaAtualizacao } from "./EstadoDaAtualizacao";
import { mensagemDeAtualizacao, restartFailedText } from "./textosDaAtualizacao";

export type GestorDeAtualizacoes = {
  ativo(): boolean;
  estado: () => EstadoDaAtualizacao;
  /** The listener is called without arguments after every change; answers the function that removes it. */
  subscrever: (listener: () => void) => () => void;
  verificar(options?: { silenciosa?: boolean }): Promise<EstadoDaAtualizacao>;
  instalar(): Promise<EstadoDaAtualizacao>;
  consultarEInstalar(): Promise<EstadoDaAtualizacao>;
  reiniciar(): Promise<void>;
};

/** The update manager: checks and installations strictly one at a time, shared by every view. */
export function criarGestorDeAtualizacoes(
  currentVersion: string,
  backend: BackendDeAtualizacao = atualizadorDesktop,
): GestorDeAtualizacoes {
  let estado: EstadoDaAtualizacao = { fase: "inativa" };
  let encontrada: AtualizacaoEncontrada | null = null;
  let emCurso: Promise<EstadoDaAtualizacao> | null = null;
  const ouvintes = new Set<() => void>();

  const mudar = (novo: EstadoDaAtualizacao) => {
    estado = novo;
    for (const ouvinte of [...ouvintes]) ouvinte();
  };

  // The slot is taken before the operation's first change of state, so a listener that asks again joins it; it is
  // emptied before anything waiting on the operation resumes.
  const ocupar = (operacao: () => Promise<EstadoDaAtualizacao>): Promise<EstadoDaAtualizacao> => {
    let comecar!: (resultado: Promise<EstadoDaAtualizacao>) => void;
    const slot = new Promise<EstadoDaAtualizacao>((resolve) => {
      comecar = resolve;
    }).finally(() => {
      emCurso = null;
    });
    emCurso = slot;
    comecar(operacao());
    return slot;
  };

  const verificar = ({ silenciosa = false }: { silenciosa?: boolean } = {}): Promise<EstadoDaAtualizacao> => {
    if (emCurso) return emCurso;
    if (!backend.ativo() || estado.fase === "pronta") return Promise.resolve(estado);
    return ocupar(async () => {
      const anterior = estado;
      mudar({ fase: "a-verificar", silenciosa });
      let achada: AtualizacaoEncontrada | null;
      try {
        achada = await backend.procurar();
      } catch (error) {
        mudar(silenciosa ? anterior : { fase: "erro", mensagem: mensagemDeAtualizacao(error, "verificar") });
        return estado;
      }
      encontrada = achada;
      if (achada) {
        mudar(
          achada.body
            ? { fase: "disponivel", versao: achada.version, notas: achada.body }
            : { fase: "disponivel", versao: achada.version },
        );
      } else {
        mudar(silenciosa ? anterior : { fase: "em-dia", versaoAtual: currentVersion });
      }
      return estado;
    });
  };

  const instalar = (): Promise<EstadoDaAtualizacao> => {
    if (emCurso) return emCurso;
    const atualizacao = encontrada;
    if (!atualizacao) return Promise.resolve(estado);
    return ocupar(async () => {
      const versao = atualizacao.version;
      let recebido = 0;
      let total: number | undefined;
      // Progress that arrives after the installation settled must not overwrite its outcome.
      let aCorrer = true;
      mudar({ fase: "a-descarregar", versao, recebido });
      try {
        await atualizacao.downloadAndInstall((mensagem) => {
          if (!aCorrer) return;
          if (mensagem.tipo === "inicio") total = mensagem.total;
          else if (mensagem.tipo === "parte") recebido += mensagem.tamanho;
          if (mensagem.tipo === "fim") mudar({ fase: "a-instalar", versao });
          else
            mudar(
              total ? { fase: "a-descarregar", versao, recebido, total } : { fase: "a-descarregar", versao, recebido },
            );
        });
      } catch (error) {
        aCorrer = false;
        mudar({ fase: "erro", mensagem: mensagemDeAtualizacao(error, "instalar") });
        return estado;
      }
      aCorrer = false;
      encontrada = null;
      mudar({ fase: "pronta", versao });
      return estado;
    });
  };

  return {
    ativo: () => backend.ativo(),
    estado: () => estado,
    subscrever(listener) {
      // A wrapper per subscription: the same function subscribed twice is called twice and removed once each.
      const ouvinte = () => listener();
      ouvintes.add(ouvinte);
      return () => {
        ouvintes.delete(ouvinte);
      };
    },
    verificar,
    instalar,
    async consultarEInstalar() {
      const depois = await verificar({ silenciosa: false });
      return depois.fase === "disponivel" ? instalar() : depois;
    },
    async reiniciar() {
      try {
        await backend.reiniciar();
      } catch {
        mudar({ fase: "erro", mensagem: restartFailedText });
      }
    },
  };
}

let unico: GestorDeAtualizacoes | null = null;

/** The interface's one manager; the first call makes it, later calls ignore their argument. */
export function gestorDeAtualizacoes(currentVersion: string): GestorDeAtualizacoes {
  unico ??= criarGestorDeAtualizacoes(currentVersion);
  return unico;
}

/** Forgets the one manager; the next call makes a new one. */
export function esquecerGestorDeAtualizacoes(): void {
  unico = null;
}
