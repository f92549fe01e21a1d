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
export { codePointLength, cutCodePoints, formatDuration, formatNumber, pageHost, shortUrl } from "./format";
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
