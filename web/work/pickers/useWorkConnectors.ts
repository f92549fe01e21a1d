import { useContext, useEffect, useState } from "react";
import { TransportContext } from "../../foundation";
import type { WorkConnector } from "../records";

/** What the connector list needs of the service; a client without it has no connectors. */
type ConnectorsApi = { readonly work?: { readonly conectores?: () => Promise<readonly WorkConnector[]> } };

const none: WorkConnector[] = [];

const listOf = (answer: unknown): WorkConnector[] => (Array.isArray(answer) ? (answer as WorkConnector[]) : none);

/**
 * The connectors a task may use: null while disabled or loading, else the service's list; a failure counts as none.
 */
export function useWorkConnectors(enabled = true): WorkConnector[] | null {
  const work = (useContext(TransportContext) as ConnectorsApi | null)?.work;
  const [answer, setAnswer] = useState<{ from: unknown; list: WorkConnector[] } | null>(null);

  useEffect(() => {
    if (!enabled || !work?.conectores) return;
    let wanted = true;
    work.conectores().then(
      (list) => {
        if (wanted) setAnswer({ from: work, list: listOf(list) });
      },
      () => {
        if (wanted) setAnswer({ from: work, list: none });
      },
    );
    return () => {
      wanted = false;
    };
  }, [enabled, work]);

  if (!enabled) return null;
  if (!work?.conectores) return none;
  return answer !== null && answer.from === work ? answer.list : null;
}
