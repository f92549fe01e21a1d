// Every 1.5 s, one poll at a time, the commands other devices sent through the mirror: carried out and acknowledged.
import { useEffect, useEffectEvent } from "react";
import type { CodeMirror } from "./codeMirror";
import type { CodeScreenProps } from "./codeScreenTypes";
import { remoteSteps, type RemoteStep } from "./remoteSteps";
import type { CodeApprovals } from "./useCodeApprovals";
import type { CodeMirrorLink } from "./useCodeMirror";
import type { CodeRun } from "./useCodeRun";
import type { CodeSettings } from "./useCodeSettings";
import type { ProjectRunGuard } from "./useProjectRunGuard";

const remotePollMs = 1_500;

export interface RemoteInputs {
  mirror: CodeMirrorLink;
  run: CodeRun;
  approvals: CodeApprovals;
  settings: CodeSettings;
  guard: ProjectRunGuard;
}

export function useRemoteCommands(props: CodeScreenProps, inputs: RemoteInputs): void {
  const { mirror, run, approvals, settings, guard } = inputs;
  const sessionId = props.initialSession?.id ?? null;

  const carryOut = (step: RemoteStep) => {
    if (step.kind === "run") void run.runTask(step.text);
    else if (step.kind === "decide") approvals.decide(step.approvalId, step.answer);
    else if (step.kind === "stop") run.stop();
    else if (step.kind === "model") settings.setBrand(step.brand);
    else if (step.kind === "effort") settings.setEffort(step.effort);
  };

  const handleRemote = useEffectEvent(async (link: CodeMirror) => {
    const commands = await link.poll();
    // Left or replaced meanwhile: the answer is no longer wanted.
    if (mirror.mirrorRef.current !== link) return;
    mirror.setConnected(link.online);
    if (sessionId !== null && link.id !== null) props.onSessionReady?.(sessionId, link.id);
    for (const { id, step } of remoteSteps(commands, { busy: run.busy(), folderBusy: guard.busy() })) {
      carryOut(step);
      link.handled(id);
    }
  });

  const { mirrorRef } = mirror;
  useEffect(() => {
    let polling = false;
    const timer = setInterval(() => {
      const link = mirrorRef.current;
      if (polling || !link) return;
      polling = true;
      handleRemote(link)
        .catch(() => undefined)
        .finally(() => {
          polling = false;
        });
    }, remotePollMs);
    return () => clearInterval(timer);
  }, [mirrorRef]);
}
