// The state of one code screen, composed of one hook per concern over the transcript's plain steps.
import { folderBusyText } from "./codeScreenTexts";
import type { CodeScreenProps } from "./codeScreenTypes";
import { changesOf } from "./codeTranscript";
import { useCodeApprovals } from "./useCodeApprovals";
import { useCodeEnvironment } from "./useCodeEnvironment";
import { useCodeMirror } from "./useCodeMirror";
import { useCodeRun } from "./useCodeRun";
import { useCodeSettings } from "./useCodeSettings";
import { useCodeTranscript } from "./useCodeTranscript";
import { useCodeUndo } from "./useCodeUndo";
import { useCodeViewState } from "./useCodeViewState";
import { useProjectRunGuard } from "./useProjectRunGuard";
import { useRecentProjects } from "./useRecentProjects";
import { useRemoteCommands } from "./useRemoteCommands";

/** One screen's transcript and its saving, the task, approvals, undo, the mirror and remote commands, and its folders. */
export function useCodeScreen(props: CodeScreenProps) {
  const folder = props.initialSession?.cwd ?? null;
  const transcript = useCodeTranscript(props.account, props.initialSession?.id ?? null);
  const settings = useCodeSettings();
  const view = useCodeViewState();
  const mirror = useCodeMirror(props, {
    folder,
    itemsRef: transcript.itemsRef,
    brand: settings.brand,
    brandRef: settings.brandRef,
    effort: settings.effort,
  });
  const approvals = useCodeApprovals({
    push: mirror.push,
    autoEditsRef: settings.autoEditsRef,
    openReview: view.setReviewOpen,
  });
  const guard = useProjectRunGuard(folder);
  const run = useCodeRun(props, { folder, transcript, settings, mirror, approvals, guard, setStuck: view.setStuck });
  const undo = useCodeUndo(folder, transcript);
  useRemoteCommands({ mirror, run, approvals, settings, guard });
  const projects = useRecentProjects(folder, props.onOpenProject, transcript.add);
  const environment = useCodeEnvironment(folder);

  const send = () => {
    const text = view.draft.trim();
    if (text === "" || run.busy() || folder === null) return;
    if (guard.busy()) {
      transcript.add({ kind: "error", text: folderBusyText });
      return;
    }
    view.setDraft("");
    void run.runTask(text);
  };

  return {
    ...view,
    ...settings,
    ...projects,
    ...environment,
    folder,
    items: transcript.items,
    changes: changesOf(transcript.items),
    sessionNote: transcript.sessionNote,
    clearConversation: transcript.clear,
    running: run.running,
    pending: approvals.pending,
    settle: approvals.settle,
    mirrorConnected: mirror.connected,
    send,
    stop: run.stop,
    undo,
    stopAgent: run.stopAgent,
  };
}
