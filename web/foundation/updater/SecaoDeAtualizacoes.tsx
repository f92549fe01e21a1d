import { useState } from "react";
import { isWindowsPlatform } from "../chrome/platformKind";
import type { GestorDeAtualizacoes } from "./criarGestorDeAtualizacoes";
import type { EstadoDaAtualizacao } from "./EstadoDaAtualizacao";
import { textoDoEstado } from "./textosDaAtualizacao";
import { useEstadoDaAtualizacao } from "./useEstadoDaAtualizacao";

/** A visible check, a download or an installation; a silent check does not keep the user waiting. */
function ocupado(estado: EstadoDaAtualizacao): boolean {
  return (
    (estado.fase === "a-verificar" && !estado.silenciosa) ||
    estado.fase === "a-descarregar" ||
    estado.fase === "a-instalar"
  );
}

/** The settings block of updates; outside the desktop shell its button opens the downloads page. */
export function SecaoDeAtualizacoes({
  gestor,
  onAbrirDescargas,
}: {
  gestor: GestorDeAtualizacoes;
  onAbrirDescargas: () => void;
}) {
  const estado = useEstadoDaAtualizacao(gestor);
  const [windows] = useState(isWindowsPlatform);
  const texto = textoDoEstado(estado, windows);

  let botao;
  if (estado.fase === "pronta") {
    botao = (
      <button type="button" className="vn-settings-secondary" onClick={() => void gestor.reiniciar()}>
        Reiniciar agora
      </button>
    );
  } else if (estado.fase === "disponivel") {
    botao = (
      <button type="button" className="vn-settings-secondary" onClick={() => void gestor.instalar()}>
        Instalar a versão {estado.versao}
      </button>
    );
  } else {
    const aTrabalhar = ocupado(estado);
    botao = (
      <button
        type="button"
        className="vn-settings-secondary"
        disabled={aTrabalhar}
        onClick={() => {
          if (gestor.ativo()) void gestor.consultarEInstalar();
          else onAbrirDescargas();
        }}
      >
        {aTrabalhar ? "A atualizar…" : "Consultar atualizações"}
      </button>
    );
  }

  return (
    <div className="vn-atualizacoes">
      {texto ? (
        <p className="vn-preferences-note" role={estado.fase === "erro" ? "alert" : "status"} aria-live="polite">
          {texto}
        </p>
      ) : null}
      {estado.fase === "a-descarregar" && estado.total ? (
        <progress max={estado.total} value={estado.recebido} aria-label="Progresso da atualização" />
      ) : null}
      {botao}
    </div>
  );
}
