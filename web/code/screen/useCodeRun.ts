// One task at a time: it is started from the composer or another device, drives the agent, and stops or is aborted.
import { useCallback, useEffect, useRef } from "react";
import { desktopClientHeader } from "../../foundation";
import type { AgentEvent, ConfirmRequest } from "../agentTypes";
import { buildCodeTools } from "../buildCodeTools";
import { brandLabels, maxTokensFor } from "../codeLabels";
import { codeSystemPrompt, promptPlatform } from "../codeSystemPrompt";
import { CodeTurnClient } from "../codeTurnClient";
import { errorMessage } from "../errorMessage";
import { ensureProjectApproved } from "../nativeCode";
import { parseTodos } from "../planItems";
import { runAgent } from "../runAgent";
import type { SubAgentProgress } from "../subAgents";
import { toolStepLabel } from "../toolStepLabel";
import {
  agentEndLabels,
  folderDeniedText,
  mirrorAgentText,
  mirrorErrorText,
  mirrorPlanText,
  taskFailedText,
} from "./codeScreenTexts";
import type { CodeAgentParts, CodeScreenProps } from "./codeScreenTypes";
import { agentRunning, finishTool, putAgent, relabelLastTool } from "./codeTranscript";
import { taskTools } from "./taskTools";
import type { ApprovalLink } from "./useCodeApprovals";
import type { MirrorLink } from "./useCodeMirror";
import type { SettingsLink } from "./useCodeSettings";
import type { TranscriptLink } from "./useCodeTranscript";
import { useRefState } from "./useRefState";
import type { ProjectRunGuard } from "./useProjectRunGuard";

const defaultAgent: CodeAgentParts = {
  model: (options) => new CodeTurnClient(options),
  tools: (onPatch) => buildCodeTools(onPatch),
};

export interface RunInputs {
  folder: string | null;
  transcript: TranscriptLink;
  settings: SettingsLink;
  mirror: MirrorLink;
  approvals: ApprovalLink;
  guard: ProjectRunGuard;
  /** Sticks the view to the end, as every new task does. */
  setStuck: (stuck: boolean) => void;
}

/** What the remote commands may do with the task. */
export interface RunLink {
  /** True while a task runs or is being started. */
  readonly busy: () => boolean;
  readonly runTask: (text: string) => Promise<void>;
  readonly stop: () => void;
}

/** The task as the screen shows it, and its link for the remote commands. */
export interface CodeRun extends RunLink {
  readonly running: boolean;
  /** Stops one sub-agent. */
  readonly stopAgent: (id: string) => void;
}

export function useCodeRun(props: CodeScreenProps, inputs: RunInputs): CodeRun {
  const { folder, transcript, settings, mirror, approvals, guard, setStuck } = inputs;
  const { serverUrl, token } = props;
  const sessionId = props.initialSession?.id ?? null;
  const { itemsRef, messagesRef, add, update, addChange } = transcript;
  const { push, flushText, ensureMirror } = mirror;
  const [running, runningRef, setRunning] = useRefState(false);
  // Set while the folder's approval is asked and the folder claimed, before the task counts as running.
  const startingRef = useRef(false);
  const controllerRef = useRef<AbortController | null>(null);
  const stopsRef = useRef(new Map<string, () => void>());
  const turnRef = useRef(0);
  const aliveRef = useRef(true);

  const onPatch = useCallback(
    (request: ConfirmRequest) => {
      const patch = request.patch;
      if (!patch || patch.antes === patch.depois) return;
      addChange(patch, turnRef.current);
    },
    [addChange],
  );

  const onProgress = useCallback(
    (progress: SubAgentProgress) => {
      const wasRunning = agentRunning(itemsRef.current, progress.id);
      update((list) => putAgent(list, progress));
      if (progress.status === "running" || !wasRunning) return;
      const text = mirrorAgentText(progress.title, agentEndLabels[progress.status]);
      push({ events: [{ role: "tool", text, ok: progress.status === "completed" }] });
    },
    [itemsRef, push, update],
  );

  /** Shows one event of the agent and tells the mirror; answers true for an error. */
  const show = (event: AgentEvent): boolean => {
    if (event.type === "assistant-text") {
      mirror.addText(event.text);
      transcript.grow(event.text);
    } else if (event.type === "tool-start") {
      flushText();
      if (event.call.name === "update_plan") {
        const args = Array.isArray(event.call.args) ? {} : event.call.args;
        const todos = parseTodos(args.todos);
        add({ kind: "plan", todos });
        push({ events: [{ role: "tool", text: mirrorPlanText, todos }] });
      } else {
        add({ kind: "tool", label: toolStepLabel(event.call.name, event.call.args) });
      }
    } else if (event.type === "tool-end") {
      const ok = event.result.isError !== true;
      const done = finishTool(itemsRef.current, ok);
      if (done) {
        update(() => done.items);
        push({ events: [{ role: "tool", text: done.label, ok }] });
      }
    } else if (event.type === "error") {
      flushText();
      add({ kind: "error", text: event.message });
      push({ events: [{ role: "system", text: mirrorErrorText(event.message) }], status: "error" });
      return true;
    } else if (event.type === "turn-end") {
      flushText();
    }
    return false;
  };

  const runTask = async (text: string) => {
    if (folder === null || runningRef.current || startingRef.current || guard.busy()) return;
    const taskBrand = settings.brandRef.current;
    const taskEffort = settings.effortRef.current;
    setStuck(true);
    turnRef.current += 1;
    if (token === "") {
      props.onUnauthorized();
      return;
    }
    startingRef.current = true;
    try {
      if (!(await ensureProjectApproved(folder))) {
        if (aliveRef.current) add({ kind: "error", text: folderDeniedText });
        return;
      }
      if (!aliveRef.current) return;
      ensureMirror();
      if (!guard.claim()) return;
    } finally {
      startingRef.current = false;
    }

    // From the claim on, every path ends in the finally below, which frees the folder.
    let failed = false;
    try {
      const firstMessage = messagesRef.current.length === 0;
      const title = Array.from(text).slice(0, 80).join("");
      if (sessionId !== null && firstMessage) props.onSessionTitle?.(sessionId, title);
      messagesRef.current.push({ role: "user", content: text });
      add({ kind: "user", text });
      push({ events: [{ role: "user", text }], status: "thinking", ...(firstMessage ? { title } : {}) });
      setRunning(true);
      const controller = new AbortController();
      controllerRef.current = controller;

      const agent = props.agent ?? defaultAgent;
      const model = agent.model({
        baseUrl: serverUrl,
        token,
        brand: taskBrand,
        effort: taskEffort,
        maxTokens: maxTokensFor(taskEffort),
        client: desktopClientHeader,
      });
      const tools = taskTools(agent.tools(onPatch), model, settings.subAgentsRef.current, {
        onProgress,
        onControl: (id, stop) => {
          if (stop) stopsRef.current.set(id, stop);
          else stopsRef.current.delete(id);
        },
      });
      const system = codeSystemPrompt(
        { cwd: folder, platform: promptPlatform(), modelLabel: brandLabels[taskBrand] },
        tools,
      );

      for await (const event of runAgent({
        model,
        tools,
        system,
        messages: messagesRef.current,
        ctx: {
          cwd: folder,
          signal: controller.signal,
          confirm: approvals.confirm,
          report: (label) => update((list) => relabelLastTool(list, label)),
        },
      })) {
        if (show(event)) failed = true;
      }
    } catch (error) {
      failed = true;
      const message = errorMessage(error) || taskFailedText;
      add({ kind: "error", text: message });
      push({ events: [{ role: "system", text: message }], status: "error" });
    } finally {
      guard.release();
      flushText();
      transcript.endAnswer();
      setRunning(false);
      controllerRef.current = null;
      push({ status: failed ? "error" : "done", pending: null });
    }
  };

  const stop = () => {
    approvals.settle(false);
    controllerRef.current?.abort();
  };

  const stopAgent = (id: string) => {
    stopsRef.current.get(id)?.();
  };

  const busy = () => runningRef.current || startingRef.current;

  // Leaving aborts the task; a late answer of the start no longer shows.
  useEffect(() => {
    aliveRef.current = true;
    return () => {
      aliveRef.current = false;
      controllerRef.current?.abort();
    };
  }, []);

  return { running, busy, runTask, stop, stopAgent };
}
