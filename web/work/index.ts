// The task views' shared records, validators, cadence, page life and schedules.

export { higherRisk, isRiskLevel, riskLevels, riskRank } from "./riskLevel";
export type { RiskLevel } from "./riskLevel";
export type {
  ApprovalMode,
  AuditEntry,
  ConnectorCall,
  LiveCommand,
  LiveInput,
  LiveMessage,
  LiveState,
  MouseButton,
  Passthrough,
  PendingApproval,
  ReplayKeyframe,
  ScheduleLimits,
  ScheduleNotices,
  ScheduleRun,
  ScheduleRunResult,
  ScheduleState,
  SessionPolicy,
  StepData,
  SubmittedForm,
  TaskAttachment,
  TaskConnector,
  TaskScheduleRef,
  TaskStatus,
  WorkAvailability,
  WorkConnector,
  WorkControl,
  WorkEvent,
  WorkFile,
  WorkProcessor,
  WorkQuestion,
  WorkSchedule,
  WorkScheduleBody,
  WorkTask,
  WorkTaskSession,
  WorkTaskSessionDetail,
} from "./records";
export {
  readApprovalMode,
  readPendingApproval,
  readWorkControl,
  readWorkQuestion,
  readWorkTask,
  readWorkTaskSession,
  readWorkTaskSessionDetail,
} from "./taskValidators";
export { readWorkEvent, readWorkEvents } from "./eventValidators";
export { readPlanItems } from "./readPlanItems";
export { activeWorkStatuses, taskStatusLabel, taskStatusLabels, workingTaskStatuses } from "./taskStatus";
export {
  attentionLabels,
  documentOffers,
  offlineNotice,
  planReviewButtons,
  startSiteHint,
  taskTemplates,
} from "./texts";
export type { AttentionReason, DocumentFormat, DocumentOffer, TaskTemplate, TaskTemplateId } from "./texts";
export {
  MAX_INTERRUPTED_POLLS,
  afterPollRead,
  isLongWait,
  newPollRun,
  pollDelay,
  reconnectDelay,
  restartPolling,
} from "./cadence";
export type { PollInput, PollNext, PollRead, PollRestart, PollRun } from "./cadence";
export {
  currentPlanStep,
  isResumeEvent,
  lastFinalAgentText,
  stripModelDirectives,
  terminalFromEvents,
} from "./taskHelpers";
export type { PlanStep, TerminalState, TerminalStatus } from "./taskHelpers";
export { codePointLength, cutCodePoints } from "./codePoints";
export { formatDuration, formatNumber, pageHost, shortUrl } from "./format";
export { newRequestId } from "./newRequestId";
export { isPageVisible } from "./pageVisibility";
export { usePageVisible } from "./usePageVisible";
export { useOnReturn } from "./useOnReturn";
export type { ReturnKind } from "./useOnReturn";
export { useNow } from "./useNow";
export { WaitingBadge, setWaitingBadge } from "./waitingBadge";
export { TASK_NOTICES_KEY, notifyTask, taskNoticeTexts } from "./notifyTask";
export type { TaskNoticeKind } from "./notifyTask";
export { ErroCron } from "./cron/ErroCron";
export { cronAliases, defaultTimeZone, schedulePresets, scheduleTimeZones } from "./cron/cronTables";
export type { SchedulePreset, SchedulePresetId } from "./cron/cronTables";
export { isValidCron, matchesDay, parseCron } from "./cron/parseCron";
export type { ParsedCron } from "./cron/parseCron";
export { formatRunTime, isValidTimeZone, wallClock, zoneOffset, zonedInstant } from "./cron/zonedTime";
export type { WallTime } from "./cron/zonedTime";
export { minRunInterval, nextRun, nextRuns } from "./cron/nextRun";
export type { CronInput } from "./cron/nextRun";
export { describeCron } from "./cron/describeCron";
export { DEFAULT_MIN_INTERVAL_MIN, schedulePreview } from "./cron/schedulePreview";
export type { SchedulePreview } from "./cron/schedulePreview";

// Cards.
export { riskLabels } from "./cards/cardTexts";
export { actionPhrase } from "./cards/actionPhrase";
export { approvalView, deadlineText } from "./cards/approvalView";
export type { ApprovalView } from "./cards/approvalView";
export { revisedPlanText } from "./cards/revisedPlanText";
export { ApprovalCard } from "./cards/ApprovalCard";
export type { ApprovalCardProps, ApprovalDecision } from "./cards/ApprovalCard";
export { ConnectorCallView } from "./cards/ConnectorCallView";
export { MaskedJsonView } from "./cards/MaskedJsonView";
export { QuestionCard } from "./cards/QuestionCard";
export { PlanReview } from "./cards/PlanReview";

// Activity and files.
export { stepLine } from "./activity/stepLine";
export type { StepIcon, StepLine } from "./activity/stepLine";
export { shortCommand, shortDuration } from "./activity/activityFormat";
export { readSubAgents } from "./activity/readSubAgents";
export type { WorkSubAgent } from "./activity/readSubAgents";
export { auditLine } from "./activity/auditLine";
export { httpUrl } from "./activity/httpUrl";
export { StepLines } from "./activity/StepLines";
export type { NumberedStepLine, StepLinesProps } from "./activity/StepLines";
export { StepDataView } from "./activity/StepDataView";
export { Favicon } from "./activity/Favicon";
export { PlanList } from "./activity/PlanList";
export { SubAgentList } from "./activity/SubAgentList";
export { AuditLog } from "./activity/AuditLog";
export { fileFromEvent } from "./files/fileFromEvent";
export { readWorkFile } from "./files/readWorkFile";
export {
  canPreview,
  fileTypeLabel,
  formatFileSize,
  isPreviewImage,
  librarySaveable,
  mimeLabels,
} from "./files/fileKinds";
export { FileList } from "./files/FileList";
export type { FileListProps } from "./files/FileList";
export { FilePreview } from "./files/FilePreview";
export type { WorkFilesApi } from "./files/workFilesApi";

// Live browser.
export { liveStateLabels } from "./live/liveTexts";
export type { LiveConnection, ThumbState } from "./live/liveTexts";
export { framePoint, drawnRect, keyCommand, textInputs } from "./live/liveInput";
export { InputQueue } from "./live/InputQueue";
export { liveRetryDelay } from "./live/liveCadence";
export { runLiveConnection } from "./live/runLiveConnection";
export { LiveBrowserView } from "./live/LiveBrowserView";
export type { LiveBrowserViewProps } from "./live/LiveBrowserView";
export { ReplayViewer } from "./live/ReplayViewer";
export { ReplayPanel } from "./live/ReplayPanel";
export { BrowserThumb } from "./live/BrowserThumb";
export { TaskViewer } from "./live/TaskViewer";
export type { LiveApi, ReplayApi } from "./live/liveApi";

// Task view logic.
export { emptyEventLog, mergeEvents } from "./view/mergeEvents";
export type { EventLog } from "./view/mergeEvents";
export { deriveTaskView } from "./view/deriveTaskView";
export type { Attention, TaskView, TaskViewInput } from "./view/deriveTaskView";
export { asksForReread, runEventStream, streamRoundDelay } from "./view/runEventStream";
export type { EventStreamSource } from "./view/runEventStream";
export { debouncedReread, REREAD_DELAY_MS } from "./view/debouncedReread";
export { isTyping, taskViewShortcut } from "./view/taskViewShortcut";
export type { TaskViewShortcut } from "./view/taskViewShortcut";
export { initialTaskViewState, taskViewReducer, filesVersion } from "./view/taskViewState";
export type { TaskViewAction, TaskViewState } from "./view/taskViewState";
export { deriveTaskDisplay, isLoginRequest, sourcePages, taskTimeSpan, wasResumed } from "./view/deriveTaskDisplay";
export type { TaskDisplay } from "./view/deriveTaskDisplay";
export { useTaskEngine } from "./view/useTaskEngine";
export type { TaskEngine, Viewer } from "./view/useTaskEngine";
export type { TaskViewApi } from "./view/taskViewApi";
export { WorkTaskView } from "./view/WorkTaskView";
export type { WorkTaskViewProps } from "./view/WorkTaskView";
export { ResultActions } from "./view/ResultActions";
export type { ResultActionsProps } from "./view/ResultActions";

// Composer pickers and the hand-off between task views and the composer.
export { connectorName } from "./pickers/connectorName";
export { useWorkConnectors } from "./pickers/useWorkConnectors";
export { ConnectorChips } from "./pickers/ConnectorChips";
export type { ConnectorChipsProps } from "./pickers/ConnectorChips";
export { extractHttpsUrls } from "./pickers/extractHttpsUrls";
export { WorkModeToggle } from "./pickers/WorkModeToggle";
export type { WorkModeToggleProps } from "./pickers/WorkModeToggle";
export { ApprovalModePicker } from "./pickers/ApprovalModePicker";
export type { ApprovalModePickerProps } from "./pickers/ApprovalModePicker";
export { ConnectorMenu } from "./pickers/ConnectorMenu";
export type { ConnectorMenuProps } from "./pickers/ConnectorMenu";
export { TaskTemplateChips } from "./pickers/TaskTemplateChips";
export type { TaskTemplateChipsProps } from "./pickers/TaskTemplateChips";
export { approvalModes } from "./pickers/pickerTexts";
export { resetWorkHandoff, useWorkHandoff } from "./pickers/workHandoffStore";
export type { ComposerRequest, WorkHandoff, WorkHandoffState } from "./pickers/workHandoffStore";

// Schedules.
export { scheduleStateLabels, runResultLabels } from "./schedules/scheduleTexts";
export { ScheduleForm } from "./schedules/ScheduleForm";
export type { ScheduleFormProps } from "./schedules/ScheduleForm";
export type { ScheduleInitial } from "./schedules/scheduleValues";
export { ScheduleList } from "./schedules/ScheduleList";
export type { ScheduleListProps } from "./schedules/ScheduleList";
export { ScheduleRuns } from "./schedules/ScheduleRuns";
export { RunFiles } from "./schedules/RunFiles";
export { ScheduleProposalCard } from "./schedules/ScheduleProposalCard";
