// Every 1.5 s, one poll at a time, the commands other devices sent through the mirror: carried out and acknowledged.
import { useEffect, useEffectEvent } from "react";
import type { CodeMirror } from "./codeMirror";
import { remoteSteps, type RemoteStep } from "./remoteSteps";
import type { ApprovalLink } from "./useCodeApprovals";
import type { MirrorLink } from "./useCodeMirror";
import type { RunLink } from "./useCodeRun";
import type { SettingsLink } from "./useCodeSettings";
import type { ProjectRunGuard } from "./useProjectRunGuard";

const remotePollMs = 1_500;

export interface RemoteInputs {
  mirror: MirrorLink;
  run: RunLink;
  approvals: ApprovalLink;
  settings: SettingsLink;
  guard: ProjectRunGuard;
}

export function useRemoteCommands(inputs: RemoteInputs): void {
  const { mirror, run, approvals, settings, guard } = inputs;

  const carryOut = (step: RemoteStep) => {
    if (step.kind === "run") void run.runTask(step.text);
    else if (step.kind === "decide") approvals.decide(step.approvalId, step.answer);
    else if (step.kind === "stop") run.stop();
    else if (step.kind === "model") settings.setBrand(step.brand);
    else if (step.kind === "effort") settings.setEffort(step.effort);
  };

  const handleRemote = useEffectEvent(async (link: CodeMirror) => {
    const commands = await link.poll();
    if (!mirror.polled(link)) return;
    for (const { id, step } of remoteSteps(commands, { busy: run.busy(), folderBusy: guard.busy() })) {
      carryOut(step);
      link.handled(id);
    }
  });

  const { current } = mirror;
  useEffect(() => {
    let polling = false;
    const timer = setInterval(() => {
      const link = current();
      if (polling || !link) return;
      polling = true;
      handleRemote(link)
        .catch(() => undefined)
        .finally(() => {
          polling = false;
        });
    }, remotePollMs);
    return () => clearInterval(timer);
  }, [current]);
}
