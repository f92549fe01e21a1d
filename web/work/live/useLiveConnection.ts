import { useEffect, useRef, useState } from "react";
import type { LiveState } from "../records";
import type { LiveApi } from "./liveApi";
import type { LiveConnection } from "./liveTexts";
import type { LiveFrame } from "./readLiveMessage";
import { runLiveConnection } from "./runLiveConnection";

const FPS_WINDOW_MS = 2000;

export interface LiveSession {
  readonly connection: LiveConnection;
  readonly state: LiveState | null;
  readonly frame: LiveFrame | null;
  readonly fps: number;
  readonly notice: string;
  readonly error: string;
  readonly setState: (state: LiveState | null) => void;
  readonly setNotice: (text: string) => void;
  readonly setError: (text: string) => void;
}

/** The live stream of a task's browser while `active`: its connection state, control state, frames and rate. */
export function useLiveConnection(taskId: string, api: Pick<LiveApi, "connect">, active: boolean): LiveSession {
  const [connection, setConnection] = useState<LiveConnection>("a-ligar");
  const [state, setState] = useState<LiveState | null>(null);
  const [frame, setFrame] = useState<LiveFrame | null>(null);
  const [fps, setFps] = useState(0);
  const [notice, setNotice] = useState("");
  const [error, setError] = useState("");
  const frameTimes = useRef<number[]>([]);

  useEffect(() => {
    if (!active) return;
    const abort = new AbortController();
    void runLiveConnection((signal) => api.connect(taskId, signal), abort.signal, {
      onConnection: (next) => {
        if (!abort.signal.aborted) setConnection(next);
      },
      onError: (text) => {
        if (!abort.signal.aborted) setError(text);
      },
      onMessage: (message) => {
        if (abort.signal.aborted) return;
        if (message.t === "estado") setState(message.estado);
        else if (message.t === "frame") {
          setFrame(message.frame);
          frameTimes.current.push(Date.now());
        } else if (message.t === "aviso") setNotice(message.mensagem);
        else setState(null);
      },
    });
    const rate = setInterval(() => {
      const since = Date.now() - FPS_WINDOW_MS;
      frameTimes.current = frameTimes.current.filter((at) => at >= since);
      setFps(Math.round(frameTimes.current.length / 2));
    }, 1000);
    return () => {
      abort.abort();
      clearInterval(rate);
    };
  }, [taskId, api, active]);

  return { connection, state, frame, fps, notice, error, setState, setNotice, setError };
}
