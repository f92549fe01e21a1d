import { useState } from "react";
import type { StartupNotice } from "../store/initialState";
import { formatClock } from "./messageText";
import { useSecondTicker } from "./useSecondTicker";
import { WaitingIndicator } from "./WaitingIndicator";

export type ModelStartupNoticeProps = {
  estado: StartupNotice;
  onResponderJa?: (modelId: string) => void;
};

/** A model that is still starting: how long it has been, and the offer to answer at once with another one. */
export function ModelStartupNotice({ estado, onResponderJa }: ModelStartupNoticeProps) {
  const now = useSecondTicker();
  const [asked, setAsked] = useState(false);
  const alternative = estado.alternativa;
  return (
    <div className="vn-zell-arranque">
      <WaitingIndicator label={estado.texto} />
      <span className="vn-zell-arranque-tempo">{`Há ${formatClock(now - estado.inicio)}`}</span>
      {alternative && onResponderJa ? (
        <div className="vn-zell-arranque-troca">
          <span>{`Queres responder já com o ${alternative.label}?`}</span>
          <button
            type="button"
            className="vn-zell-arranque-botao"
            disabled={asked}
            onClick={() => {
              setAsked(true);
              onResponderJa(alternative.spec);
            }}
          >
            {`Responder já com o ${alternative.label}`}
          </button>
        </div>
      ) : null}
    </div>
  );
}
