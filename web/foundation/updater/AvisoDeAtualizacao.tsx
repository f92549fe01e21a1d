import { Download, RefreshCw, X } from "lucide-react";
import { useEffect, useState } from "react";
import { isWindowsPlatform } from "../chrome/platformKind";
import { catchLostFocus } from "../ui/focusReturn";
import type { GestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import type { EstadoDaAtualizacao } from "./EstadoDaAtualizacao";
import { reopensByItselfText, textoDeDescarga } from "./textosDaAtualizacao";
import { useEstadoDaAtualizacao } from "./useEstadoDaAtualizacao";

function visivel(estado: EstadoDaAtualizacao, instalacaoPedida: boolean): boolean {
  switch (estado.fase) {
    case "disponivel":
    case "a-descarregar":
    case "a-instalar":
    case "pronta":
      return true;
    case "erro":
      return instalacaoPedida;
    default:
      return false;
  }
}

/** The floating update notice; once closed it stays away for the rest of the run. */
export function AvisoDeAtualizacao({ gestor, atrasoMs = 5_000 }: { gestor: GestorDeAtualizacoes; atrasoMs?: number }) {
  const estado = useEstadoDaAtualizacao(gestor);
  const [fechado, setFechado] = useState(false);
  const [instalacaoPedida, setInstalacaoPedida] = useState(false);
  const [windows] = useState(isWindowsPlatform);

  useEffect(() => {
    if (!gestor.ativo()) return;
    const timer = setTimeout(() => void gestor.verificar({ silenciosa: true }), atrasoMs);
    return () => clearTimeout(timer);
  }, [gestor, atrasoMs]);

  if (fechado || !visivel(estado, instalacaoPedida)) return null;
  // The notice goes with the button pressed in it: the focus goes to the screen's message box.
  const fechar = () => {
    setFechado(true);
    catchLostFocus(() => []);
  };

  let conteudo;
  switch (estado.fase) {
    case "disponivel":
      conteudo = (
        <>
          <Download size={16} aria-hidden="true" />
          <span>
            <strong>Nova versão disponível</strong>
            <small>VadiVari {estado.versao}</small>
          </span>
          <button
            type="button"
            className="vn-atualizacao-acao"
            onClick={() => {
              setInstalacaoPedida(true);
              void gestor.instalar();
            }}
          >
            Atualizar
          </button>
          <button type="button" className="vn-atualizacao-secundaria" onClick={fechar}>
            Agora não
          </button>
        </>
      );
      break;
    case "a-descarregar":
    case "a-instalar":
      conteudo = (
        <>
          <RefreshCw size={16} className="vn-atualizacao-roda" aria-hidden="true" />
          <span>
            <strong>{estado.fase === "a-instalar" ? "A instalar…" : textoDeDescarga(estado)}</strong>
            {windows ? <small>{reopensByItselfText}</small> : null}
          </span>
        </>
      );
      break;
    case "pronta":
      conteudo = (
        <>
          <RefreshCw size={16} aria-hidden="true" />
          <span>
            <strong>Versão {estado.versao} instalada</strong>
            <small>Reinicia para a começares a usar.</small>
          </span>
          <button type="button" className="vn-atualizacao-acao" onClick={() => void gestor.reiniciar()}>
            Reiniciar agora
          </button>
          <button type="button" className="vn-atualizacao-secundaria" onClick={fechar}>
            Mais tarde
          </button>
        </>
      );
      break;
    case "erro":
      conteudo = (
        <>
          <span>
            <strong>{estado.mensagem}</strong>
          </span>
          <button type="button" className="vn-atualizacao-fechar" aria-label="Fechar" onClick={fechar}>
            <X size={14} aria-hidden="true" />
          </button>
        </>
      );
      break;
    default:
      return null;
  }

  return (
    <div className="vn-atualizacao" role="status" aria-live="polite">
      {conteudo}
    </div>
  );
}
