// Uploads the kept sessions whenever the list, this computer's id or the token change; one run at a time.
import { useEffect, useEffectEvent, useRef } from "react";
import type { CodeWorkspace } from "../screen/codeScreenTypes";
import { uploadKeptSessions } from "./archiveSessions";

export interface KeptSessionUploadOptions {
  serverUrl: string;
  token: string;
  account: string;
  computerId: string | null;
  sessions: readonly CodeWorkspace[];
  onError: (text: string) => void;
}

export function useKeptSessionUpload(options: KeptSessionUploadOptions): void {
  const { serverUrl, token, account, computerId, sessions } = options;
  // Marks live as long as the page: every start of the program uploads once more.
  const uploaded = useRef(new Set<string>());
  const lastRun = useRef<Promise<unknown>>(Promise.resolve());
  const onError = useEffectEvent((text: string) => {
    options.onError(text);
  });

  useEffect(() => {
    if (computerId === null || token === "") return;
    const run = { wanted: true };
    const target = { serverUrl, token, account, computerId };
    // A new run waits for the abandoned one, so two uploads never overlap.
    lastRun.current = lastRun.current.then(async () => {
      const error = await uploadKeptSessions(target, sessions, uploaded.current, () => run.wanted);
      if (run.wanted && error !== null) onError(error);
    });
    return () => {
      run.wanted = false;
    };
  }, [account, computerId, serverUrl, sessions, token]);
}
