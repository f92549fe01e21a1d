import { useCallback, useState } from "react";
import type { Conversation, Model, SessionUser } from "../foundation";
import type { AccountLoad } from "./loadAccount";

type LoadedAccount = Extract<AccountLoad, { kind: "loaded" }>;

/** The signed-in account as the service gave it: the user and their rights, the models and the conversations. */
export function useAccount() {
  const [loaded, setLoaded] = useState(false);
  const [failed, setFailed] = useState(false);
  const [retryCount, setRetryCount] = useState(0);
  const [user, setUser] = useState<SessionUser | null>(null);
  const [reasoningAllowed, setReasoningAllowed] = useState<unknown>(undefined);
  const [visionEnabled, setVisionEnabled] = useState(false);
  const [hasPassword, setHasPassword] = useState(false);
  const [emailVerified, setEmailVerified] = useState(false);
  const [models, setModels] = useState<Model[]>([]);
  const [conversations, setConversations] = useState<Conversation[]>([]);

  const startLoad = useCallback(() => {
    setLoaded(false);
    setFailed(false);
  }, []);
  const applyLoad = useCallback((result: LoadedAccount) => {
    const { me } = result;
    setUser(me.user);
    setReasoningAllowed(me.reasoningAllowed);
    setVisionEnabled(me.visionEnabled);
    setHasPassword(me.hasPassword);
    setEmailVerified(me.emailVerified);
    setModels(result.models);
    setConversations(result.conversations);
    setLoaded(true);
  }, []);
  const failLoad = useCallback(() => {
    setFailed(true);
    setLoaded(true);
  }, []);
  const retry = useCallback(() => setRetryCount((count) => count + 1), []);
  /** After a sign-out: the next session starts from the loading screen with nobody shown. */
  const reset = useCallback(() => {
    setUser(null);
    setEmailVerified(false);
    setLoaded(false);
  }, []);

  return {
    loaded,
    failed,
    retryCount,
    user,
    reasoningAllowed,
    visionEnabled,
    hasPassword,
    emailVerified,
    models,
    conversations,
    setConversations,
    startLoad,
    applyLoad,
    failLoad,
    retry,
    reset,
  };
}

export type Account = ReturnType<typeof useAccount>;
