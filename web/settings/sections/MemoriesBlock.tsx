import { LoaderCircle, Trash2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { toast, useInlineConfirm } from "../../foundation";
import { jsonOf, readMemories, type Memory, type Pedir } from "../settingsData";
import { SettingsBlock } from "../rows/SettingsBlock";

/** The facts the assistant has learned, each of which can be forgotten. */
export function MemoriesBlock({ pedir }: { pedir: Pedir }) {
  const [memories, setMemories] = useState<Memory[] | null>(null);
  const [failed, setFailed] = useState(false);
  // Forgetting everything takes the list away with its buttons: the focus goes to the block.
  const block = useRef<HTMLDivElement>(null);
  const confirm = useInlineConfirm({ fallbackFocus: () => block.current });
  const asking = confirm.asking !== null;
  const [loads, setLoads] = useState(0);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    let wanted = true;
    pedir("/api/memories", { cache: "no-store" })
      .then(async (response) => {
        const list = response.ok ? readMemories(await jsonOf(response)) : null;
        if (!wanted) return;
        setMemories(list);
        setFailed(list === null);
      })
      .catch(() => {
        if (!wanted) return;
        setMemories(null);
        setFailed(true);
      });
    return () => {
      wanted = false;
    };
  }, [pedir, loads]);

  const forget = useCallback(
    (memory: Memory, index: number) => {
      setMemories((list) => list?.filter((entry) => entry.id !== memory.id) ?? list);
      const putBack = () => {
        if (!mounted.current) return;
        // Only this memory comes back, at its place: another forget may have ended meanwhile.
        setMemories((list) => {
          if (!list || list.some((entry) => entry.id === memory.id)) return list;
          const next = [...list];
          next.splice(Math.min(index, next.length), 0, memory);
          return next;
        });
        toast.error("Não foi possível esquecer essa memória.");
      };
      pedir(`/api/memories/${encodeURIComponent(memory.id)}`, { method: "DELETE" })
        .then((response) => {
          if (!response.ok) putBack();
        })
        .catch(putBack);
    },
    [pedir],
  );

  const { dismiss } = confirm;
  const forgetAll = useCallback(() => {
    dismiss();
    const kept = memories;
    setMemories([]);
    const putBack = () => {
      if (!mounted.current) return;
      setMemories(kept);
      toast.error("Não foi possível esquecer tudo.");
    };
    pedir("/api/memories", { method: "DELETE" })
      .then((response) => {
        if (!response.ok) putBack();
      })
      .catch(putBack);
  }, [memories, pedir, dismiss]);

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
  } else if (memories === null) {
    body = <LoaderCircle className="vn-def-roda" size={16} aria-hidden="true" />;
  } else if (memories.length === 0) {
    body = <p className="vn-def-nota">Ainda não aprendi nada — vai acontecendo naturalmente enquanto conversas.</p>;
  } else {
    body = (
      <>
        <ul className="vn-def-lista">
          {memories.map((memory, index) => (
            <li key={memory.id}>
              <span className="vn-def-lista-texto">{memory.text}</span>
              <button
                type="button"
                className="vn-def-icone"
                aria-label={`Esquecer: ${memory.text}`}
                title="Esquecer"
                onClick={() => forget(memory, index)}
              >
                <Trash2 size={15} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
        <p className="vn-def-nota">
          {asking ? (
            <span {...confirm.confirmProps}>
              Esquecer as {memories.length} memórias?{" "}
              <button type="button" className="vn-def-link vn-def-link-perigo" onClick={forgetAll}>
                Esquecer tudo
              </button>
              {" · "}
              <button type="button" className="vn-def-link" onClick={() => confirm.dismiss()}>
                Cancelar
              </button>
            </span>
          ) : (
            <button
              ref={confirm.askerRef(true)}
              type="button"
              className="vn-def-link vn-def-link-perigo"
              onClick={() => confirm.ask(true)}
            >
              Esquecer tudo
            </button>
          )}
        </p>
      </>
    );
  }

  return (
    <SettingsBlock
      ref={block}
      definicao="personalization.memorias"
      titulo="O que sei sobre ti"
      sub="O que a Vorn aprendeu nas conversas. Esquece o que já não for verdade."
    >
      {body}
    </SettingsBlock>
  );
}
