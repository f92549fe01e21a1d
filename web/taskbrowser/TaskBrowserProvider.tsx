import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import type { AgentEvent } from "../code/agentTypes";
import type { CodeBrand } from "../code/codeTurnClient";
import { desktopClientHeader, isInsideShell, useLatest } from "../foundation";
import type { BrowserApproval } from "./browserApproval";
import { splitSites } from "./taskAddresses";
import { taskBrowserRunModule } from "./taskBrowserRunModule";
import {
  TaskBrowserContext,
  type TaskBrowserStart,
  type TaskBrowserState,
  type TaskBrowserStatus,
  type TaskBrowserStep,
} from "./taskBrowserContext";
import {
  blankGoalText,
  closeFailedText,
  desktopOnlyText,
  httpsAddressText,
  runLoadFailedText,
} from "./taskBrowserTexts";
import { failRunningSteps, finishStep, stepLabel } from "./taskSteps";
import { workActionBridge, workCommandBridge, type TaskBrowserBridge } from "./workBridge";

export type TaskBrowserProviderProps = {
  children?: ReactNode;
  serverUrl: string;
  token: string;
  /** The shell's task-browser commands unless given. */
  bridge?: TaskBrowserBridge;
};

/** A local run ends after this long, stopped. */
export const taskBrowserTimeoutMs = 600_000;

const shellBridge: TaskBrowserBridge = { ...workCommandBridge, ...workActionBridge };

interface ActiveRun {
  controller: AbortController;
  sessionId: string | null;
  timer: ReturnType<typeof setTimeout> | undefined;
  failed: boolean;
}

function httpsStart(address: string): string | null {
  try {
    const url = new URL(address.trim());
    return url.protocol === "https:" ? url.href : null;
  } catch {
    return null;
  }
}

/** Holds at most one local run in the task browser, and the approval it waits for. */
export function TaskBrowserProvider({ children, serverUrl, token, bridge: givenBridge }: TaskBrowserProviderProps) {
  const [approval, setApproval] = useState<BrowserApproval | null>(null);
  const [status, setStatus] = useState<TaskBrowserStatus>("idle");
  const [goal, setGoal] = useState("");
  const [brand, setBrand] = useState<CodeBrand>("orvan");
  const [result, setResult] = useState("");
  const [error, setError] = useState("");
  const [steps, setSteps] = useState<TaskBrowserStep[]>([]);

  const runRef = useRef<ActiveRun | null>(null);
  const generationRef = useRef(0);
  const waitingRef = useRef<((approved: boolean) => void) | null>(null);
  const latest = useLatest({ serverUrl, token, brand });

  const base = givenBridge ?? shellBridge;
  // Stopping the session first withdraws a waiting approval, so that a late "allow" counts as a refusal.
  const bridge = useMemo<TaskBrowserBridge>(
    () => ({
      ...base,
      stop: async (id) => {
        generationRef.current += 1;
        waitingRef.current?.(false);
        await base.stop(id);
      },
    }),
    [base],
  );

  const confirm = useCallback((next: BrowserApproval, signal: AbortSignal): Promise<boolean> => {
    const generation = generationRef.current;
    if (signal.aborted) return Promise.resolve(false);
    return new Promise<boolean>((resolve) => {
      const settle = (approved: boolean) => {
        if (waitingRef.current !== settle) return;
        waitingRef.current = null;
        signal.removeEventListener("abort", onAbort);
        setApproval(null);
        resolve(approved && generation === generationRef.current && !signal.aborted);
      };
      const onAbort = () => settle(false);
      waitingRef.current?.(false);
      waitingRef.current = settle;
      signal.addEventListener("abort", onAbort);
      setApproval(next);
    });
  }, []);

  const decide = useCallback((approved: boolean) => waitingRef.current?.(approved), []);

  const start = useCallback(
    (task: TaskBrowserStart) => {
      if (runRef.current) return;
      setGoal(task.goal);
      if (!isInsideShell()) {
        setError(desktopOnlyText);
        return;
      }
      const url = httpsStart(task.url);
      if (url === null) {
        setError(httpsAddressText);
        return;
      }
      if (task.goal.trim() === "") {
        setError(blankGoalText);
        return;
      }
      const controller = new AbortController();
      const run: ActiveRun = { controller, sessionId: null, timer: undefined, failed: false };
      runRef.current = run;
      setStatus("running");
      setError("");
      setResult("");
      setSteps([]);
      run.timer = setTimeout(() => {
        controller.abort();
        void bridge.stop(run.sessionId).catch(() => undefined);
      }, taskBrowserTimeoutMs);

      const onEvent = (event: AgentEvent) => {
        if (controller.signal.aborted) return;
        if (event.type === "assistant-text") setResult((text) => text + event.text);
        else if (event.type === "tool-start") {
          setResult("");
          setSteps((list) => [...list, { id: event.call.id, label: stepLabel(event.call.name), status: "running" }]);
        } else if (event.type === "tool-end") {
          const output = event.result.isError ? event.result.output : null;
          setSteps((list) => finishStep(list, event.callId, output));
        } else if (event.type === "error") {
          run.failed = true;
          setError(event.message);
        } else if (event.type === "aborted") controller.abort();
      };

      const { serverUrl: baseUrl, token: sessionToken, brand: chosen } = latest.current;
      const finish = (failure: unknown) => {
        if (runRef.current !== run) return;
        clearTimeout(run.timer);
        runRef.current = null;
        if (controller.signal.aborted) setStatus("stopped");
        else if (failure !== null) {
          setStatus("failed");
          setError(failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "");
        } else setStatus(run.failed ? "failed" : "completed");
        setSteps(failRunningSteps);
      };
      const launch = async () => {
        const machinery = await taskBrowserRunModule.load();
        if (machinery === null) throw new Error(runLoadFailedText);
        // Stopped while the run's script loaded: nothing was started.
        if (controller.signal.aborted) return;
        await machinery.runTaskBrowser({
          goal: task.goal,
          url,
          sites: splitSites(task.sites),
          model: new machinery.CodeTurnClient({
            baseUrl,
            token: sessionToken,
            brand: chosen,
            effort: "medium",
            maxTokens: 4096,
            client: desktopClientHeader,
          }),
          bridge,
          confirm,
          signal: controller.signal,
          onSession: (id) => {
            run.sessionId = id;
          },
          onEvent,
        });
      };
      launch().then(
        () => finish(null),
        (failure: unknown) => finish(failure),
      );
    },
    [bridge, confirm, latest],
  );

  const stop = useCallback(() => {
    const run = runRef.current;
    if (!run || run.controller.signal.aborted) return;
    run.controller.abort();
    setStatus("stopping");
    setSteps(failRunningSteps);
    bridge.stop(run.sessionId).catch(() => {
      setError(closeFailedText);
    });
  }, [bridge]);

  // Another account mounts a fresh provider: the old one's run ends with it.
  useEffect(
    () => () => {
      const run = runRef.current;
      if (!run) return;
      runRef.current = null;
      clearTimeout(run.timer);
      run.controller.abort();
      void bridge.stop(run.sessionId).catch(() => undefined);
    },
    [bridge],
  );

  const state = useMemo<TaskBrowserState>(
    () => ({ approval, decide, status, goal, brand, setBrand, result, error, steps, start, stop }),
    [approval, decide, status, goal, brand, result, error, steps, start, stop],
  );
  return <TaskBrowserContext.Provider value={state}>{children}</TaskBrowserContext.Provider>;
}
