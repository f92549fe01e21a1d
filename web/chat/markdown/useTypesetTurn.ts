import { useContext, useEffect, useState } from "react";
import { TypesetTurnsContext } from "./typesetTurns";

/** Whether a piece that `wants` typesetting may do it now: at once without turns, else once its turn came. */
export function useTypesetTurn(wants: boolean): boolean {
  const turns = useContext(TypesetTurnsContext);
  const [granted, setGranted] = useState(false);
  useEffect(() => {
    if (!wants || granted || turns === null) return;
    return turns.add(() => setGranted(true));
  }, [wants, granted, turns]);
  return turns === null || granted;
}
