import { useCallback, useEffect, useRef } from "react";
import type { LiveInput } from "../records";
import { InputQueue } from "./InputQueue";
import type { LiveApi } from "./liveApi";

/** The input queue of one task's live browser, made anew for another task or client and stopped with the view. */
export function useInputQueue(
  api: Pick<LiveApi, "command">,
  taskId: string,
  onError: (text: string) => void,
): (input: LiveInput) => void {
  const queue = useRef<InputQueue | null>(null);
  useEffect(() => {
    const created = new InputQueue(
      (eventos) => api.command(taskId, { tipo: "entrada", eventos }),
      (text) => onError(text),
    );
    queue.current = created;
    return () => {
      created.stop();
      if (queue.current === created) queue.current = null;
    };
  }, [api, taskId, onError]);
  return useCallback((input: LiveInput) => queue.current?.add(input), []);
}
