import { ArrowDownToLine, RefreshCw, RotateCw } from "lucide-react";
import { useEffect } from "react";
import type { GestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import { percentagem } from "./textosDaAtualizacao";
import { useEstadoDaAtualizacao } from "./useEstadoDaAtualizacao";

/** Silent checks on return to the window wait this long after the button's last one. */
const recheckAfterMs = 600_000;

/** The title bar's update button: shown while an update is on offer, downloading, installing or installed. */
export function BotaoAtualizar({
  gestor,
  intervaloMs = 1_800_000,
}: {
  gestor: GestorDeAtualizacoes;
  intervaloMs?: number;
}) {
  const estado = useEstadoDaAtualizacao(gestor);

  useEffect(() => {
    if (!gestor.ativo()) return;
    let ultima = Date.now();
    const verificar = () => {
      ultima = Date.now();
      void gestor.verificar({ silenciosa: true });
    };
    const aoVoltar = () => {
      if (document.visibilityState === "visible" && Date.now() - ultima > recheckAfterMs) verificar();
    };
    const timer = setInterval(verificar, intervaloMs);
    window.addEventListener("focus", aoVoltar);
    document.addEventListener("visibilitychange", aoVoltar);
    return () => {
      clearInterval(timer);
      window.removeEventListener("focus", aoVoltar);
      document.removeEventListener("visibilitychange", aoVoltar);
    };
  }, [gestor, intervaloMs]);

  switch (estado.fase) {
    case "disponivel":
      return (
        <button
          type="button"
          className="vn-botao-atualizar"
          data-fase={estado.fase}
          title={`VadiVari ${estado.versao} está disponível`}
          onClick={() => void gestor.instalar()}
        >
          <ArrowDownToLine size={14} aria-hidden="true" />
          Atualizar
        </button>
      );
    case "a-descarregar":
    case "a-instalar": {
      let texto = "A descarregar…";
      if (estado.fase === "a-instalar") texto = "A instalar…";
      else if (estado.total) texto = `${percentagem(estado.recebido, estado.total)} %`;
      return (
        <span className="vn-botao-atualizar is-ocupado" data-fase={estado.fase} role="status" aria-live="polite">
          <RefreshCw size={14} className="vn-atualizacao-roda" aria-hidden="true" />
          {texto}
        </span>
      );
    }
    case "pronta":
      return (
        <button
          type="button"
          className="vn-botao-atualizar"
          data-fase={estado.fase}
          title={`A versão ${estado.versao} está instalada`}
          onClick={() => void gestor.reiniciar()}
        >
          <RotateCw size={14} aria-hidden="true" />
          Reiniciar para atualizar
        </button>
      );
    default:
      return null;
  }
}
