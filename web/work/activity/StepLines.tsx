import { ChevronDown, Loader2, RotateCw } from "lucide-react";
import { codePointLength } from "../codePoints";
import type { StepLine } from "./stepLine";
import { stepIconElement } from "./stepIcons";
import { stepTexts } from "./activityTexts";
import { StepDataView } from "./StepDataView";

const LONG_TEXT = 64;
const LIVE_LINES = 14;

export type NumberedStepLine = { seq: number; linha: StepLine };

export type StepLinesProps = {
  linhas: readonly NumberedStepLine[];
  aTrabalhar?: string;
  saidaAoVivo?: string;
  onAbrirFicheiro?: (id: string) => void;
  rotulo?: string;
  anunciar?: boolean;
  onTentarDeNovo?: (linha: StepLine) => void;
};

function LineBody({ linha, onAbrirFicheiro }: { linha: StepLine; onAbrirFicheiro?: (id: string) => void }) {
  const dados = linha.dados;
  if (dados?.tipo === "comando") return <StepDataView dados={dados} />;
  const long = codePointLength(linha.texto) > LONG_TEXT;
  const hasData = dados !== undefined && dados.tipo !== "workspace";
  const head = (
    <>
      {stepIconElement(linha)}
      <span className="vn-work-step-text">{linha.texto}</span>
    </>
  );
  if (!long && !linha.nota && !hasData) return <div className="vn-work-step">{head}</div>;
  return (
    <details className="vn-work-step">
      <summary>
        {head}
        <ChevronDown size={14} className="vn-work-step-chevron" aria-hidden="true" />
      </summary>
      <div className="vn-work-step-body">
        {long ? <p>{linha.texto}</p> : null}
        {linha.nota ? <small>{linha.nota}</small> : null}
        {hasData ? <StepDataView dados={dados} onAbrirFicheiro={onAbrirFicheiro} /> : null}
      </div>
    </details>
  );
}

/** The task's steps as a list, with the running tool and its live output last. */
export function StepLines({
  linhas,
  aTrabalhar,
  saidaAoVivo,
  onAbrirFicheiro,
  rotulo = stepTexts.steps,
  anunciar = false,
  onTentarDeNovo,
}: StepLinesProps) {
  if (linhas.length === 0 && !aTrabalhar) return null;
  const working = aTrabalhar ? (
    <>
      <Loader2 size={14} className="vn-work-step-icon vn-work-spin" aria-hidden="true" />
      <span className="vn-work-step-text">{`${aTrabalhar}…`}</span>
    </>
  ) : null;
  return (
    <section className="vn-work-feed" aria-label={rotulo} aria-live={anunciar ? "polite" : undefined}>
      <ol>
        {linhas.map(({ seq, linha }) => (
          <li key={seq} data-icon={linha.icon}>
            <LineBody linha={linha} onAbrirFicheiro={onAbrirFicheiro} />
            {onTentarDeNovo && linha.icon === "erro" && linha.ferramenta ? (
              <button type="button" className="vn-work-retry" onClick={() => onTentarDeNovo(linha)}>
                <RotateCw size={12} aria-hidden="true" />
                {stepTexts.retry}
              </button>
            ) : null}
          </li>
        ))}
        {working ? (
          <li data-icon="agora">
            {saidaAoVivo ? (
              <details className="vn-work-step">
                <summary>
                  {working}
                  <ChevronDown size={14} className="vn-work-step-chevron" aria-hidden="true" />
                </summary>
                <pre className="vn-work-code vn-work-live-out" tabIndex={0} aria-label={stepTexts.liveOutput}>
                  {saidaAoVivo.split("\n").slice(-LIVE_LINES).join("\n")}
                </pre>
              </details>
            ) : (
              <div className="vn-work-step">{working}</div>
            )}
          </li>
        ) : null}
      </ol>
    </section>
  );
}
