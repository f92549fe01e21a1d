// The state of one code screen: its transcript, the running task, approvals, undo, remote commands and saving.
import { useCallback, useEffect, useEffectEvent, useRef, useState } from "react";
import { desktopClientHeader, invoke } from "../../foundation";
import type { AgentMessage, ConfirmRequest } from "../agentTypes";
import { buildCodeTools } from "../buildCodeTools";
import { brandLabels, isCodeBrand, isCodeEffort, maxTokensFor } from "../codeLabels";
import { readCodePreferences, type CodeBrand, type CodeEffort } from "../codePreferences";
import { codeSessionKey, hasStoredCodeSession, loadCodeSession, saveCodeSession, type CodeItem } from "../codeSessions";
import { codeSystemPrompt, promptPlatform } from "../codeSystemPrompt";
import { CodeTurnClient } from "../codeTurnClient";
import { errorMessage } from "../errorMessage";
import { revertFile } from "../fileTools";
import { ensureProjectApproved, forgetProject, pickProject, runProjectCommand } from "../nativeCode";
import { parseTodos } from "../planItems";
import { claimProjectRun, isProjectRunActive, releaseProjectRun } from "../projectRunGuard";
import { resolveProjectPath } from "../projectPaths";
import { addRecentProject, readRecentProjects, removeRecentProject, type RecentProject } from "../recentProjects";
import { runAgent } from "../runAgent";
import { createSpawnAgentsTool, createTaskTool, createVerifyTool, type SubAgentProgress } from "../subAgents";
import { subAgentTypes } from "../subAgentTypes";
import { toolStepLabel } from "../toolStepLabel";
import { sessionReceipts, type CodeMirror, type MirrorUpdate, type RemoteCommand } from "./codeMirror";
import {
  folderBusyText,
  folderDeniedText,
  mirrorAgentText,
  pickFailedText,
  taskFailedText,
  undoFailedText,
  unreadableSessionText,
} from "./codeScreenTexts";
import type { CodeAgentParts, CodeScreenProps, PendingApproval } from "./codeScreenTypes";
import { requiresLocalReview } from "./remoteApproval";

export type SubAgentChoice = "0" | "1" | "2" | "4";

const branchCommand = "git rev-parse --abbrev-ref HEAD";
const remotePollMs = 1_500;
const saveEveryMs = 500;
const clockMs = 60_000;

const defaultAgent: CodeAgentParts = {
  model: (options) => new CodeTurnClient(options),
  tools: (onPatch) => buildCodeTools(onPatch),
};

const agentEnd = { completed: "concluído", cancelled: "parado", failed: "falhou" } as const;

export function useCodeScreen(props: CodeScreenProps) {
  const { serverUrl, token, account, initialSession, computerId, createMirror, onSessionReady } = props;
  const folder = initialSession?.cwd ?? null;
  const sessionId = initialSession?.id ?? null;
  const sessionKey = sessionId !== null ? codeSessionKey(account, sessionId) : null;

  const [start] = useState(() => {
    const saved = sessionKey !== null ? loadCodeSession(sessionKey) : null;
    return {
      saved,
      unreadable: saved === null && sessionKey !== null && hasStoredCodeSession(sessionKey),
      preferences: readCodePreferences(),
    };
  });

  const [items, setItemsState] = useState<CodeItem[]>(() => start.saved?.items ?? []);
  const itemsRef = useRef(items);
  const messagesRef = useRef<AgentMessage[]>(start.saved?.messages ?? []);
  const dirtyRef = useRef(false);
  const growingRef = useRef(-1);

  const [brand, setBrandState] = useState<CodeBrand>(start.preferences.brand);
  const brandRef = useRef(brand);
  const [effort, setEffortState] = useState<CodeEffort>(start.preferences.effort);
  const effortRef = useRef(effort);
  const [subAgents, setSubAgentsState] = useState<SubAgentChoice>("2");
  const subAgentsRef = useRef(subAgents);
  const [autoEdits, setAutoEditsState] = useState(false);
  const autoEditsRef = useRef(false);

  const [draft, setDraft] = useState("");
  const [search, setSearch] = useState("");
  const [running, setRunningState] = useState(false);
  const runningRef = useRef(false);
  const startingRef = useRef(false);
  const controllerRef = useRef<AbortController | null>(null);
  const stopsRef = useRef(new Map<string, () => void>());

  const [pending, setPendingState] = useState<PendingApproval | null>(null);
  const pendingRef = useRef<PendingApproval | null>(null);
  const settleRef = useRef<((answer: boolean) => void) | null>(null);

  const [reviewOpen, setReviewOpen] = useState(false);
  const [selectedChange, setSelectedChange] = useState<string | null>(null);
  const [branch, setBranch] = useState<string | null>(null);
  const [bashReady, setBashReady] = useState(true);
  // Opening a screen on a folder puts that folder first among the recent projects.
  const [recents, setRecents] = useState<RecentProject[]>(() =>
    folder !== null ? addRecentProject(folder, Date.now()) : readRecentProjects(),
  );
  const [now, setNow] = useState(() => Date.now());
  const [mirrorConnected, setMirrorConnected] = useState(false);
  const [sessionNote] = useState(start.unreadable ? unreadableSessionText : null);

  const mirrorRef = useRef<CodeMirror | null>(null);
  const mirrorTextRef = useRef("");
  const turnRef = useRef(0);
  const changeRef = useRef(
    // Ids go on from the saved changes, so an undo never picks the wrong one.
    (start.saved?.items ?? []).reduce((max, item) => {
      const n = item.kind === "mudanca" ? Number(item.id.slice(4)) : 0;
      return Number.isFinite(n) && n > max ? n : max;
    }, 0),
  );
  const aliveRef = useRef(true);

  // Scrolling: the view follows new output while the user is near its end.
  const [stuck, setStuckState] = useState(true);
  const stuckRef = useRef(true);
  const setStuck = (value: boolean) => {
    stuckRef.current = value;
    setStuckState(value);
  };

  const updateItems = useCallback((change: (items: CodeItem[]) => CodeItem[]) => {
    itemsRef.current = change(itemsRef.current);
    dirtyRef.current = true;
    setItemsState(itemsRef.current);
  }, []);

  const addItem = useCallback(
    (item: CodeItem) => {
      growingRef.current = -1;
      updateItems((list) => [...list, item]);
    },
    [updateItems],
  );

  const push = useCallback((update: MirrorUpdate) => {
    mirrorRef.current?.push(update);
  }, []);

  const flushText = useCallback(() => {
    const text = mirrorTextRef.current;
    mirrorTextRef.current = "";
    if (text.trim() !== "") push({ events: [{ role: "assistant", text }] });
  }, [push]);

  const setRunning = (value: boolean) => {
    runningRef.current = value;
    setRunningState(value);
  };

  const setBrand = (value: CodeBrand) => {
    brandRef.current = value;
    setBrandState(value);
  };
  const setEffort = (value: CodeEffort) => {
    effortRef.current = value;
    setEffortState(value);
  };
  const setSubAgents = (value: SubAgentChoice) => {
    subAgentsRef.current = value;
    setSubAgentsState(value);
  };
  const setAutoEdits = (value: boolean) => {
    autoEditsRef.current = value;
    setAutoEditsState(value);
  };

  const settle = useCallback(
    (answer: boolean) => {
      const resolve = settleRef.current;
      if (!resolve) return;
      settleRef.current = null;
      pendingRef.current = null;
      setPendingState(null);
      push({ status: "thinking", pending: null });
      resolve(answer);
    },
    [push],
  );

  const confirm = useCallback(
    (request: ConfirmRequest): Promise<boolean> => {
      if (autoEditsRef.current && (request.kind === "edit" || request.kind === "write")) return Promise.resolve(true);
      return new Promise<boolean>((resolve) => {
        // A request left open by a tool that was cut short is refused before the next one waits.
        settleRef.current?.(false);
        const approval: PendingApproval = {
          id: `ap_${crypto.randomUUID()}`,
          request,
          localOnly: requiresLocalReview(request),
        };
        pendingRef.current = approval;
        settleRef.current = resolve;
        setPendingState(approval);
        setReviewOpen(true);
        push({
          status: "awaiting-approval",
          pending: {
            id: approval.id,
            kind: request.kind,
            summary: request.summary,
            ...(request.detail !== undefined ? { detail: request.detail } : {}),
            ...(approval.localOnly ? { requiresLocalReview: true } : {}),
          },
        });
      });
    },
    [push],
  );

  const onPatch = useCallback(
    (request: ConfirmRequest) => {
      const patch = request.patch;
      if (!patch || patch.antes === patch.depois) return;
      changeRef.current += 1;
      addItem({
        kind: "mudanca",
        id: `mud_${changeRef.current}`,
        caminho: patch.caminho,
        antes: patch.antes,
        depois: patch.depois,
        revertida: false,
        turno: turnRef.current,
      });
    },
    [addItem],
  );

  const onProgress = useCallback(
    (progress: SubAgentProgress) => {
      const at = itemsRef.current.findIndex((item) => item.kind === "agent" && item.agent.id === progress.id);
      const before = itemsRef.current[at];
      const wasRunning = before?.kind === "agent" && before.agent.status === "running";
      if (at < 0) addItem({ kind: "agent", agent: progress });
      else updateItems((list) => list.map((item, i) => (i === at ? { kind: "agent", agent: progress } : item)));
      if (progress.status !== "running" && wasRunning) {
        push({
          events: [
            {
              role: "tool",
              text: mirrorAgentText(progress.title, agentEnd[progress.status]),
              ok: progress.status === "completed",
            },
          ],
        });
      }
    },
    [addItem, push, updateItems],
  );

  const ensureMirror = useCallback(() => {
    if (mirrorRef.current || !createMirror || folder === null || token === "") return;
    const mirror = createMirror({
      serverUrl,
      token,
      ...(sessionId !== null ? { receipts: sessionReceipts(account, sessionId) } : {}),
    });
    mirrorRef.current = mirror;
    const history = itemsRef.current.flatMap((item) =>
      item.kind === "user" || item.kind === "assistant" ? [{ role: item.kind, text: item.text }] : [],
    );
    const extra = {
      ...(computerId ? { computerId } : {}),
      ...(initialSession ? { clientSessionId: initialSession.id, title: initialSession.title } : {}),
    };
    mirror
      .start(folder, brandLabels[brandRef.current], extra, history)
      .then(() => {
        if (!aliveRef.current || mirrorRef.current !== mirror) return;
        if (sessionId !== null && mirror.id !== null) onSessionReady?.(sessionId, mirror.id);
        setMirrorConnected(mirror.id !== null);
      })
      .catch(() => undefined);
  }, [account, computerId, createMirror, folder, initialSession, onSessionReady, serverUrl, sessionId, token]);

  const runTask = async (text: string) => {
    if (folder === null || runningRef.current || startingRef.current || isProjectRunActive(folder)) return;
    const taskBrand = brandRef.current;
    const modelLabel = brandLabels[taskBrand];
    const taskEffort = effortRef.current;
    setStuck(true);
    turnRef.current += 1;
    if (token === "") {
      props.onUnauthorized();
      return;
    }
    startingRef.current = true;
    try {
      if (!(await ensureProjectApproved(folder))) {
        if (aliveRef.current) addItem({ kind: "error", text: folderDeniedText });
        return;
      }
      if (!aliveRef.current) return;
      if (!mirrorRef.current) ensureMirror();
      if (!claimProjectRun(folder)) return;
    } finally {
      startingRef.current = false;
    }

    const firstMessage = messagesRef.current.length === 0;
    const title = Array.from(text).slice(0, 80).join("");
    if (sessionId !== null && firstMessage) props.onSessionTitle?.(sessionId, title);
    messagesRef.current.push({ role: "user", content: text });
    addItem({ kind: "user", text });
    push({ events: [{ role: "user", text }], status: "thinking", ...(firstMessage ? { title } : {}) });
    setRunning(true);
    const controller = new AbortController();
    controllerRef.current = controller;

    const model = (props.agent ?? defaultAgent).model({
      baseUrl: serverUrl,
      token,
      brand: taskBrand,
      effort: taskEffort,
      maxTokens: maxTokensFor(taskEffort),
      client: desktopClientHeader,
    });
    const base = (props.agent ?? defaultAgent).tools(onPatch);
    const choice = subAgentsRef.current;
    const tools =
      choice === "0"
        ? base
        : (() => {
            const options = {
              model,
              tools: base.filter((tool) => tool.readOnly),
              agents: subAgentTypes,
              maxSteps: 20,
              maxConcurrent: Number(choice),
              budget: { remaining: 6 },
              max: 6,
              voters: 3,
              onProgress,
              onControl: (id: string, stop: (() => void) | undefined) => {
                if (stop) stopsRef.current.set(id, stop);
                else stopsRef.current.delete(id);
              },
            };
            return [...base, createTaskTool(options), createSpawnAgentsTool(options), createVerifyTool(options)];
          })();
    const system = codeSystemPrompt({ cwd: folder, platform: promptPlatform(), modelLabel }, tools);

    let failed = false;
    try {
      for await (const event of runAgent({
        model,
        tools,
        system,
        messages: messagesRef.current,
        ctx: {
          cwd: folder,
          signal: controller.signal,
          confirm,
          report: (label) => {
            updateItems((list) => {
              const at = list.findLastIndex((item) => item.kind === "tool");
              return at < 0 ? list : list.map((item, i) => (i === at ? { kind: "tool", label, ...okOf(item) } : item));
            });
          },
        },
      })) {
        if (event.type === "assistant-text") {
          mirrorTextRef.current += event.text;
          const at = growingRef.current;
          if (at >= 0 && at === itemsRef.current.length - 1) {
            updateItems((list) =>
              list.map((item, i) =>
                i === at && item.kind === "assistant" ? { ...item, text: item.text + event.text } : item,
              ),
            );
          } else {
            addItem({ kind: "assistant", text: event.text });
            growingRef.current = itemsRef.current.length - 1;
          }
        } else if (event.type === "tool-start") {
          flushText();
          if (event.call.name === "update_plan") {
            const args = Array.isArray(event.call.args) ? {} : event.call.args;
            const todos = parseTodos(args.todos);
            addItem({ kind: "plan", todos });
            push({ events: [{ role: "tool", text: "Plano", todos }] });
          } else {
            addItem({ kind: "tool", label: toolStepLabel(event.call.name, event.call.args) });
          }
        } else if (event.type === "tool-end") {
          const ok = event.result.isError !== true;
          const at = itemsRef.current.findLastIndex((item) => item.kind === "tool" && item.ok === undefined);
          const found = itemsRef.current[at];
          if (found?.kind === "tool") {
            updateItems((list) => list.map((item, i) => (i === at ? { kind: "tool", label: found.label, ok } : item)));
            push({ events: [{ role: "tool", text: found.label, ok }] });
          }
        } else if (event.type === "error") {
          failed = true;
          flushText();
          addItem({ kind: "error", text: event.message });
          push({ events: [{ role: "system", text: `erro: ${event.message}` }], status: "error" });
        } else if (event.type === "turn-end") {
          flushText();
        }
      }
    } catch (error) {
      failed = true;
      const message = errorMessage(error) || taskFailedText;
      addItem({ kind: "error", text: message });
      push({ events: [{ role: "system", text: message }], status: "error" });
    } finally {
      releaseProjectRun(folder);
      flushText();
      growingRef.current = -1;
      setRunning(false);
      controllerRef.current = null;
      push({ status: failed ? "error" : "done", pending: null });
    }
  };

  const stop = () => {
    settle(false);
    controllerRef.current?.abort();
  };

  const send = () => {
    const text = draft.trim();
    if (text === "" || runningRef.current || startingRef.current || folder === null) return;
    if (isProjectRunActive(folder)) {
      addItem({ kind: "error", text: folderBusyText });
      return;
    }
    setDraft("");
    void runTask(text);
  };

  const undo = async (id: string) => {
    const item = itemsRef.current.find((entry) => entry.kind === "mudanca" && entry.id === id);
    if (item?.kind !== "mudanca" || item.revertida || folder === null) return;
    try {
      await revertFile(folder, resolveProjectPath(folder, item.caminho), item.antes, item.depois);
      updateItems((list) =>
        list.map((entry) => (entry.kind === "mudanca" && entry.id === id ? { ...entry, revertida: true } : entry)),
      );
    } catch (error) {
      addItem({ kind: "error", text: undoFailedText(item.caminho, errorMessage(error)) });
    }
  };

  const openFolder = (path: string) => {
    setRecents(addRecentProject(path, Date.now()));
    props.onOpenProject(path);
  };

  const chooseFolder = async () => {
    let chosen: string | null;
    try {
      chosen = await pickProject(null);
    } catch {
      addItem({ kind: "error", text: pickFailedText });
      return;
    }
    if (chosen !== null && aliveRef.current) openFolder(chosen);
  };

  const removeRecent = (path: string) => {
    setRecents(removeRecentProject(path));
    if (!isProjectRunActive(path)) void forgetProject(path);
  };

  /** Starts a new conversation: in a new session of the folder, or here when the screen has no folder. */
  const clearConversation = () => {
    itemsRef.current = [];
    messagesRef.current = [];
    dirtyRef.current = true;
    setItemsState([]);
  };

  const stopAgent = (id: string) => {
    stopsRef.current.get(id)?.();
  };

  const handleRemote = useEffectEvent(async (mirror: CodeMirror) => {
    const commands = await mirror.poll();
    if (!aliveRef.current || mirrorRef.current !== mirror) return;
    setMirrorConnected(mirror.online);
    if (sessionId !== null && mirror.id !== null) props.onSessionReady?.(sessionId, mirror.id);
    let busy = runningRef.current || startingRef.current;
    let steered = false;
    const seen = new Set<string>();
    for (const command of commands as Array<RemoteCommand | null>) {
      if (typeof command?.id !== "string" || seen.has(command.id)) continue;
      seen.add(command.id);
      if (command.kind === "message") {
        if (busy || steered || (folder !== null && isProjectRunActive(folder))) continue;
        const text = typeof command.text === "string" ? command.text.trim() : "";
        if (text !== "") {
          busy = true;
          void runTask(text);
        }
      } else if (command.kind === "approve" || command.kind === "deny") {
        const waiting = pendingRef.current;
        if (waiting && command.approvalId === waiting.id) {
          // Only this computer shows the whole change; another device may refuse it but not allow it.
          if (command.kind === "deny") settle(false);
          else if (!waiting.localOnly) settle(true);
        }
      } else if (command.kind === "stop") {
        stop();
      } else if (command.kind === "model") {
        steered = true;
        if (isCodeBrand(command.model)) setBrand(command.model);
      } else if (command.kind === "effort") {
        steered = true;
        if (isCodeEffort(command.effort)) setEffort(command.effort);
      }
      mirror.handled(command.id);
    }
  });

  useEffect(() => {
    let polling = false;
    const timer = setInterval(() => {
      const mirror = mirrorRef.current;
      if (polling || !mirror) return;
      polling = true;
      handleRemote(mirror)
        .catch(() => undefined)
        .finally(() => {
          polling = false;
        });
    }, remotePollMs);
    return () => clearInterval(timer);
  }, []);

  // The mirror, once the screen knows its folder (and, for a session, this computer's id).
  useEffect(() => {
    if (folder === null || token === "" || (sessionId !== null && !computerId)) return;
    ensureMirror();
  }, [computerId, ensureMirror, folder, sessionId, token]);

  useEffect(() => {
    push({ model: brandLabels[brand], effort });
  }, [brand, effort, push]);

  useEffect(() => {
    let wanted = true;
    invoke("code_environment", {})
      .then((ready) => {
        if (wanted) setBashReady(ready !== false);
      })
      .catch(() => undefined);
    return () => {
      wanted = false;
    };
  }, []);

  useEffect(() => {
    if (folder === null) return;
    let wanted = true;
    runProjectCommand({ root: folder, command: branchCommand, timeoutMs: 10_000 })
      .then((out) => {
        const name = typeof out.stdout === "string" ? out.stdout.trim() : "";
        if (wanted && out.code === 0 && name !== "" && name !== "HEAD") setBranch(name);
      })
      .catch(() => undefined);
    return () => {
      wanted = false;
    };
  }, [folder]);

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), clockMs);
    return () => clearInterval(timer);
  }, []);

  useEffect(() => {
    if (sessionKey === null) return;
    const save = (always: boolean) => {
      if ((!always && !dirtyRef.current) || itemsRef.current.length === 0) return;
      dirtyRef.current = false;
      saveCodeSession(sessionKey, itemsRef.current, messagesRef.current);
    };
    const timer = setInterval(() => save(false), saveEveryMs);
    const onHide = () => save(true);
    window.addEventListener("pagehide", onHide);
    return () => {
      clearInterval(timer);
      window.removeEventListener("pagehide", onHide);
      save(true);
    };
  }, [sessionKey]);

  useEffect(() => {
    aliveRef.current = true;
    return () => {
      aliveRef.current = false;
      const resolve = settleRef.current;
      settleRef.current = null;
      pendingRef.current = null;
      resolve?.(false);
      controllerRef.current?.abort();
      mirrorRef.current?.end();
      mirrorRef.current = null;
    };
  }, []);

  const changes = items.filter((item): item is Extract<CodeItem, { kind: "mudanca" }> => item.kind === "mudanca");

  return {
    folder,
    items,
    changes,
    brand,
    setBrand,
    effort,
    setEffort,
    subAgents,
    setSubAgents,
    autoEdits,
    setAutoEdits,
    draft,
    setDraft,
    search,
    setSearch,
    running,
    pending,
    settle,
    reviewOpen,
    setReviewOpen,
    selectedChange,
    setSelectedChange,
    branch,
    bashReady,
    recents,
    now,
    mirrorConnected,
    sessionNote,
    stuck,
    stuckRef,
    setStuck,
    send,
    stop,
    undo,
    chooseFolder,
    openFolder,
    removeRecent,
    clearConversation,
    stopAgent,
  };
}

function okOf(item: CodeItem): { ok?: boolean } {
  return item.kind === "tool" && item.ok !== undefined ? { ok: item.ok } : {};
}
