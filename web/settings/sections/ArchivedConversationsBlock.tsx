import { Archive, LoaderCircle, Undo2 } from "lucide-react";
import { useEffect, useState } from "react";
import { toast } from "../../foundation";
import { jsonOf, readArchived, type ArchivedConversation, type Pedir } from "../settingsData";
import { SettingsBlock } from "../rows/SettingsBlock";

export function ArchivedConversationsBlock({
  pedir,
  abrir,
  onRestored,
}: {
  pedir: Pedir;
  abrir: (id: string) => void;
  onRestored: () => void;
}) {
  const [list, setList] = useState<ArchivedConversation[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [loads, setLoads] = useState(0);
  const [restoring, setRestoring] = useState<string | null>(null);

  useEffect(() => {
    let wanted = true;
    pedir("/api/conversations?archived=true", { cache: "no-store" })
      .then(async (response) => {
        const read = response.ok ? readArchived(await jsonOf(response)) : null;
        if (!wanted) return;
        if (read) setList(read);
        else setFailed(true);
      })
      .catch(() => {
        if (wanted) setFailed(true);
      });
    return () => {
      wanted = false;
    };
  }, [pedir, loads]);

  const restore = async (id: string) => {
    setRestoring(id);
    try {
      const response = await pedir(`/api/conversations/${encodeURIComponent(id)}`, {
        method: "PATCH",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ archived: false }),
      });
      if (!response.ok) throw new Error(String(response.status));
      setList((current) => current?.filter((entry) => entry.id !== id) ?? current);
      toast.info("Conversa de volta à lista.");
      onRestored();
    } catch {
      toast.error("Não foi possível desarquivar. Tenta outra vez.");
    } finally {
      setRestoring((current) => (current === id ? null : current));
    }
  };

  let body;
  if (failed) {
    body = (
      <p className="vn-def-nota" role="alert">
        Não foi possível carregar.{" "}
        <button
          type="button"
          className="vn-def-link"
          onClick={() => {
            setFailed(false);
            setLoads((value) => value + 1);
          }}
        >
          Tentar outra vez
        </button>
      </p>
    );
  } else if (list === null) {
    body = <LoaderCircle className="vn-def-roda" size={16} aria-hidden="true" />;
  } else if (list.length === 0) {
    body = <p className="vn-def-nota">Nenhuma conversa arquivada.</p>;
  } else {
    body = (
      <ul className="vn-def-lista">
        {list.map((conversation) => (
          <li key={conversation.id}>
            <Archive size={15} aria-hidden="true" />
            <button type="button" className="vn-def-lista-titulo" onClick={() => abrir(conversation.id)}>
              {conversation.title === "" ? "Sem título" : conversation.title}
            </button>
            <button
              type="button"
              className="vn-def-botao"
              disabled={restoring === conversation.id}
              onClick={() => void restore(conversation.id)}
            >
              {restoring === conversation.id ? (
                <LoaderCircle className="vn-def-roda" size={14} aria-hidden="true" />
              ) : (
                <Undo2 size={14} aria-hidden="true" />
              )}
              Desarquivar
            </button>
          </li>
        ))}
      </ul>
    );
  }

  return (
    <SettingsBlock
      definicao="data.arquivadas"
      titulo="Conversas arquivadas"
      sub="Saem da lista, mas não se apagam. Podes trazê-las de volta."
    >
      {body}
    </SettingsBlock>
  );
}
