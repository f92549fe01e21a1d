import { LoaderCircle } from "lucide-react";
import { useState } from "react";
import { toast, useInlineConfirm } from "../../foundation";
import { jsonOf, readDeleted, type Pedir } from "../settingsData";

export function DeleteAllConversationsRow({ pedir, onDeleted }: { pedir: Pedir; onDeleted: () => void }) {
  const confirm = useInlineConfirm();
  const confirming = confirm.asking !== null;
  const [typed, setTyped] = useState("");
  const [running, setRunning] = useState(false);

  const deleteAll = async () => {
    setRunning(true);
    try {
      const response = await pedir("/api/conversations", {
        method: "DELETE",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ confirm: "APAGAR" }),
      });
      if (!response.ok) throw new Error(String(response.status));
      const deleted = readDeleted(await jsonOf(response));
      toast.info(deleted === 1 ? "1 conversa apagada." : `${deleted} conversas apagadas.`);
      confirm.dismiss();
      setTyped("");
      onDeleted();
    } catch {
      toast.error("Não foi possível apagar. Tenta outra vez.");
    } finally {
      setRunning(false);
    }
  };

  return (
    <div className="vn-preference-row vn-def-perigo" data-definicao="data.apagar-conversas">
      <span>
        <strong>Apagar todas as conversas</strong>
        <small>Apaga todas as conversas e os ficheiros delas, em todos os dispositivos. Não se desfaz.</small>
        {confirming ? (
          <span {...confirm.confirmProps} className="vn-def-confirmar">
            <input
              type="text"
              value={typed}
              placeholder="Escreve APAGAR"
              aria-label="Escreve APAGAR para confirmar"
              autoComplete="off"
              spellCheck={false}
              autoFocus
              onChange={(event) => setTyped(event.currentTarget.value)}
            />
            <button
              type="button"
              className="vn-def-botao vn-def-botao-perigo"
              disabled={typed.trim() !== "APAGAR" || running}
              onClick={() => void deleteAll()}
            >
              {running ? <LoaderCircle className="vn-def-roda" size={14} aria-hidden="true" /> : null}
              Apagar tudo
            </button>
            <button type="button" className="vn-def-link" onClick={() => confirm.dismiss()}>
              Cancelar
            </button>
          </span>
        ) : null}
      </span>
      {confirming ? null : (
        <button
          ref={confirm.askerRef(true)}
          type="button"
          className="vn-def-botao vn-def-botao-perigo"
          onClick={() => confirm.ask(true)}
        >
          Apagar…
        </button>
      )}
    </div>
  );
}
