import { useCallback, useEffect, useRef, useState } from "react";
import { openUrl, timeoutSignal } from "../foundation";
import { checkLoginCallback } from "./checkLoginCallback";
import { confirmAccount } from "./confirmAccount";
import { subscribeDeepLinks } from "./deepLinks";
import { exchangeLoginCode } from "./exchangeLoginCode";
import { loginUrl, type LoginMethod } from "./loginUrl";
import {
  createPendingLogin,
  pendingLoginLifetimeMs,
  readPendingLogin,
  removePendingLogin,
  writePendingLogin,
  type PendingLogin,
} from "./pendingLogin";
import { signInTexts } from "./signInTexts";

/** One time-out for the code exchange and the account check together. */
export const exchangeTimeoutMs = 20_000;

export type LoginFlow = {
  /** The browser was sent to the service; the screen waits for the callback. */
  waiting: boolean;
  opening: boolean;
  confirming: boolean;
  error: string | null;
  pastedLink: string;
  setPastedLink: (text: string) => void;
  /** Starts a sign-in with a method; none is the e-mail sign-in. */
  start: (method?: LoginMethod) => void;
  /** Opens the last address again, or starts an e-mail sign-in when none is known (after a reload). */
  reopen: () => void;
  cancel: () => void;
  /** Hands a callback link (a deep link or a pasted one) to the exchange. */
  submitLink: (text: string) => void;
};

function failureText(failure: unknown): string {
  const isError = failure instanceof Error || failure instanceof DOMException;
  if (!isError || failure.name === "TimeoutError" || failure.name === "TypeError") return signInTexts.noConnection;
  return failure.message.trim() === "" ? signInTexts.noConnection : failure.message;
}

/**
 * The sign-in through the system browser: the pending request, the deep links, the exchange and the expiry. One
 * exchange runs at a time, each with its own abort controller; a reset, a new sign-in and unmounting abort it, and
 * an aborted exchange neither signs in nor shows an error.
 */
export function useLoginFlow(serverUrl: string, onAuthed: (token: string) => Promise<void>): LoginFlow {
  const [initialPending] = useState(() => readPendingLogin());
  const [pending, setPending] = useState<PendingLogin | null>(initialPending);
  const [waiting, setWaiting] = useState(initialPending !== null);
  const [opening, setOpening] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [pastedLink, setPastedLink] = useState("");

  // Read by answers that arrive later.
  const pendingRef = useRef<PendingLogin | null>(initialPending);
  const lastUrl = useRef<string | null>(null);
  const openingRef = useRef(false);
  const running = useRef<AbortController | null>(null);
  // Raised by every reset and by unmounting: an answer of an older generation changes nothing.
  const generation = useRef(0);
  const onAuthedRef = useRef(onAuthed);
  useEffect(() => {
    onAuthedRef.current = onAuthed;
  }, [onAuthed]);

  const setOpeningFlag = useCallback((value: boolean) => {
    openingRef.current = value;
    setOpening(value);
  }, []);

  const reset = useCallback(() => {
    generation.current += 1;
    running.current?.abort();
    running.current = null;
    pendingRef.current = null;
    setPending(null);
    lastUrl.current = null;
    removePendingLogin();
    setWaiting(false);
    setConfirming(false);
    setPastedLink("");
  }, []);

  const start = useCallback(
    async (method?: LoginMethod) => {
      if (openingRef.current || running.current) return;
      reset();
      const startedIn = generation.current;
      setOpeningFlag(true);
      setError(null);
      try {
        const created = await createPendingLogin();
        if (generation.current !== startedIn) return;
        pendingRef.current = created;
        setPending(created);
        writePendingLogin(created);
        const url = loginUrl(serverUrl, created, method);
        lastUrl.current = url;
        setWaiting(true);
        await openUrl(url);
      } catch {
        if (generation.current === startedIn) setError(signInTexts.browserFailedOnStart);
      } finally {
        setOpeningFlag(false);
      }
    },
    [reset, serverUrl, setOpeningFlag],
  );

  const reopen = useCallback(async () => {
    if (openingRef.current || running.current) return;
    const url = lastUrl.current;
    if (url === null) {
      void start();
      return;
    }
    const startedIn = generation.current;
    setOpeningFlag(true);
    setError(null);
    try {
      await openUrl(url);
    } catch {
      if (generation.current === startedIn) setError(signInTexts.browserFailedAgain);
    } finally {
      setOpeningFlag(false);
    }
  }, [setOpeningFlag, start]);

  const cancel = useCallback(() => {
    reset();
    setError(null);
  }, [reset]);

  const submitLink = useCallback(
    async (text: string) => {
      const from = pendingRef.current;
      if (from === null || running.current) return;
      const controller = new AbortController();
      running.current = controller;
      setConfirming(true);
      setError(null);
      try {
        const code = checkLoginCallback(text, from, Date.now());
        const signal = timeoutSignal(exchangeTimeoutMs, controller.signal);
        const token = await exchangeLoginCode(serverUrl, code, from, signal);
        await confirmAccount(serverUrl, token, signal);
        // A request replaced meanwhile is not signed in.
        if (controller.signal.aborted || pendingRef.current !== from) return;
        await onAuthedRef.current(token);
        reset();
      } catch (failure) {
        // The request stays, so another link can still be tried.
        if (!controller.signal.aborted) setError(failureText(failure));
      } finally {
        if (running.current === controller) {
          running.current = null;
          setConfirming(false);
        }
      }
    },
    [reset, serverUrl],
  );

  const submitRef = useRef(submitLink);
  useEffect(() => {
    submitRef.current = submitLink;
  }, [submitLink]);

  useEffect(() => {
    const stop = subscribeDeepLinks((url) => void submitRef.current(url));
    return () => {
      stop();
      generation.current += 1;
      running.current?.abort();
    };
  }, []);

  useEffect(() => {
    if (!waiting || pending === null) return;
    const remaining = Math.max(0, pending.createdAt + pendingLoginLifetimeMs - Date.now());
    const timer = setTimeout(() => {
      reset();
      setError(signInTexts.requestExpired);
    }, remaining);
    return () => clearTimeout(timer);
  }, [pending, reset, waiting]);

  return {
    waiting,
    opening,
    confirming,
    error,
    pastedLink,
    setPastedLink,
    start: (method) => void start(method),
    reopen: () => void reopen(),
    cancel,
    submitLink: (text) => void submitLink(text),
  };
}
