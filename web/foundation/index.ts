// The web foundation's surface. Other subsystems import from here only.

export { isInsideShell, invoke, listen, channel, outsideShellText } from "./bridge";
export type { NativeBridge, NativeEvent, Unlisten } from "./bridge";
export { setAppTheme, syncWindowChrome, saveDialog, writeFile, openUrl, bytesToBase64 } from "./shellServices";
export type { DialogFilter } from "./shellServices";
export { appVersion } from "./version";

export { serverConfig } from "./api/serverConfig";
export { clientHeaderName, clientHeaderValue, detectPlatform, desktopClientHeader } from "./api/clientHeader";
export type { ClientPlatform } from "./api/clientHeader";
export {
  ErroDoServidor,
  mensagensDeErro,
  mensagemDeErro,
  codigoDeErro,
  erroDaResposta,
  noAnswerText,
  sessionExpiredText,
  userFacingMessage,
} from "./api/errors";
export type { ServerErrorBody } from "./api/errors";
export { timeoutSignal, timeoutText } from "./api/timeoutSignal";
export { SseParser, SseLineTooLongError } from "./api/sseParser";
export type { SseEvent, SseParserOptions } from "./api/sseParser";
export { parseJsonSafe, isWorkEventShape, readSseEvents, streamChatEvents, streamWorkEvents } from "./api/eventStreams";
export { maxEventLineLength } from "./api/eventStreams";
export { ApiClient, invalidFileText, isWorkFilePath } from "./api/ApiClient";
export type {
  RequestOptions,
  WorkAvailability,
  ChatStreamHandle,
  SynthesizedSpeech,
  ConversationPage,
  ConversationListOptions,
  ConversationPageOptions,
  WorkSessionsOptions,
  TranscribeOptions,
} from "./api/ApiClient";
export { DesktopApiClient } from "./api/DesktopApiClient";
export { openOnWeb } from "./api/openOnWeb";
export { documentFormats } from "./api/documentFormats";
export type { DocumentFormat } from "./api/documentFormats";
export type {
  JsonValue,
  JsonObject,
  ChatRequest,
  ChatEvent,
  Message,
  MessageRole,
  MessageStatus,
  MessagePart,
  TextPart,
  ImageSource,
  ImagePart,
  FilePart,
  CitationPart,
  Conversation,
  ConversationGroup,
  Attachment,
  Model,
  SearchResults,
  Artifact,
  WorkTask,
  WorkTaskSessionDetail,
  WorkEvent,
  LiveMessage,
  LiveCommand,
  ReplayKeyframe,
  WorkFile,
  AuditEntry,
  WorkConnector,
  WorkSchedule,
  ScheduleRun,
  WorkProcessor,
  WorkPreferences,
  SavedBrowserSession,
} from "./api/records";

export {
  toast,
  showToast,
  dismissToast,
  currentToasts,
  subscribeToasts,
  createToastQueue,
  resetToasts,
} from "./ui/toasts";
export type { Toast, ToastTone, ToastQueue } from "./ui/toasts";
export { ToastViewport } from "./ui/ToastViewport";
export { runOptimistic } from "./ui/runOptimistic";
export { lazyPanel } from "./ui/lazyPanel";
export { createLazyModule } from "./lazy/lazyModule";
export type { LazyModule } from "./lazy/lazyModule";
export { useLazyModule } from "./lazy/useLazyModule";
export type { LazyModuleState } from "./lazy/useLazyModule";
export { lazyView } from "./lazy/lazyView";
export type { LazyViewOptions } from "./lazy/lazyView";
export { whenIdle } from "./lazy/whenIdle";
export { useClickOutside } from "./ui/useClickOutside";
export type { OutsideReason } from "./ui/useClickOutside";
export { useMenu } from "./ui/useMenu";
export type { Menu, MenuOptions } from "./ui/useMenu";
export { MenuItem } from "./ui/MenuItem";
export type { MenuItemProps } from "./ui/MenuItem";
export { useLatest } from "./ui/useLatest";
export { useBoxSizer } from "./ui/useBoxSizer";
export { focusableSelector, focusableElements } from "./ui/focusableElements";
export { useFocusTrap } from "./ui/useFocusTrap";
export type { FocusTrapOptions } from "./ui/useFocusTrap";
export { useModalDialog } from "./ui/useModalDialog";
export { usePopover } from "./ui/usePopover";
export { useInlineConfirm } from "./ui/useInlineConfirm";
export type { InlineConfirm, InlineConfirmOptions } from "./ui/useInlineConfirm";
export type { Popover, PopoverOptions } from "./ui/usePopover";
export { catchLostFocus, focusHomeAttribute, returnFocus } from "./ui/focusReturn";
export type { FocusTarget } from "./ui/focusReturn";
export { DropdownSelect } from "./ui/DropdownSelect";
export type { DropdownOption, DropdownSelectProps } from "./ui/DropdownSelect";
export { placeMenu } from "./ui/dropdownPlacement";
export type { MenuPlacement } from "./ui/dropdownPlacement";

export {
  defaultDisplayPreferences,
  displayPreferencesKey,
  displayPreferencesEvent,
  readDisplayPreferences,
  applyDisplayPreferences,
  saveDisplayPreferences,
  subscribeDisplayPreferences,
  createPreferencesCache,
  resetDisplayPreferencesCache,
} from "./preferences/displayPreferences";
export type { DisplayPreferences } from "./preferences/displayPreferences";
export { useDisplayPreferences } from "./preferences/useDisplayPreferences";
export { themeKey, themeOptions, readTheme, applyTheme } from "./preferences/theme";
export type { Theme } from "./preferences/theme";
export { ThemeControl } from "./preferences/ThemeControl";

export { TransportContext, PlatformContext } from "./platform/Platform";
export type { Platform, SavableData } from "./platform/Platform";
export { TransportProvider } from "./platform/TransportProvider";
export { useTransport } from "./platform/useTransport";
export { PlatformProvider } from "./platform/PlatformProvider";
export { usePlatform } from "./platform/usePlatform";
export { useOptionalPlatform } from "./platform/useOptionalPlatform";
export { createDesktopPlatform, saveFailedText, foreignFileText } from "./platform/createDesktopPlatform";
export type { DesktopPlatformOptions } from "./platform/createDesktopPlatform";
export { downloadFileName } from "./platform/downloadFileName";
export { saveThroughLink } from "./platform/saveThroughLink";

// The scroll anchor: a scroller keeps the reader's place while what lies above the view changes height.
export { useScrollAnchor } from "./scroll/useScrollAnchor";
export { anchorScroller, scrolledByAnchor } from "./scroll/anchorScroller";

// The window's frame, the pages' frame and the update manager.
export { DesktopWindow, windowControlFailedText } from "./chrome/DesktopWindow";
export { WindowSlotsContext, PortalsEnabledContext } from "./chrome/slots";
export type { WindowSlots } from "./chrome/slots";
export { ToolbarSlot } from "./chrome/ToolbarSlot";
export { SidebarSlot } from "./chrome/SidebarSlot";
export { LoadingScreen } from "./chrome/LoadingScreen";
export { brandImages } from "./chrome/brandImages";
export { BrandSymbol } from "./chrome/BrandSymbol";
export type { BrandSymbolProps } from "./chrome/BrandSymbol";
export { BrandSymbolIcon } from "./chrome/BrandSymbolIcon";
export { BrandWordmark } from "./chrome/BrandWordmark";
export { chromePressAction } from "./chrome/dragRule";
export type { ChromePress } from "./chrome/dragRule";
export { isMacPlatform, isWindowsPlatform } from "./chrome/platformKind";
export { runWindowAction, isWindowFullscreen, onWindowResized, windowResizedEvent } from "./chrome/windowService";
export type { WindowAction } from "./chrome/windowService";
export { placeholderUser } from "./frame/shell";
export type { SessionUser, Shell } from "./frame/shell";
export { AppFrame } from "./frame/AppFrame";
export type { AppFrameProps } from "./frame/AppFrame";
export { AppRail } from "./frame/AppRail";
export type { AppRailProps } from "./frame/AppRail";
export { SidebarToolbar } from "./frame/SidebarToolbar";
export type { SidebarToolbarProps } from "./frame/SidebarToolbar";
export { WorkspaceSwitch } from "./frame/WorkspaceSwitch";
export type { Workspace } from "./frame/WorkspaceSwitch";
export { UserMenu } from "./frame/UserMenu";
export type { UserMenuProps } from "./frame/UserMenu";
export { UserMenuItem } from "./frame/UserMenuItem";
export type { UserMenuItemProps } from "./frame/UserMenuItem";
export { userInitials, userLabel } from "./frame/userInitials";
export { railCollapsedKey, readRailCollapsed, saveRailCollapsed } from "./frame/railCollapsed";
export {
  criarGestorDeAtualizacoes,
  gestorDeAtualizacoes,
  esquecerGestorDeAtualizacoes,
} from "./updater/criarGestorDeAtualizacoes";
export type { GestorDeAtualizacoes } from "./updater/criarGestorDeAtualizacoes";
export type {
  EstadoDaAtualizacao,
  FaseDaAtualizacao,
  ProgressoDaAtualizacao,
  AtualizacaoEncontrada,
  BackendDeAtualizacao,
} from "./updater/EstadoDaAtualizacao";
export { atualizadorDesktop, progressoDoCanal } from "./updater/atualizadorDesktop";
export {
  mensagemDeAtualizacao,
  textoDeDescarga,
  textoDoEstado,
  percentagem,
  signatureFailedText,
  checkFailedText,
  installFailedText,
  restartFailedText,
} from "./updater/textosDaAtualizacao";
export { useEstadoDaAtualizacao } from "./updater/useEstadoDaAtualizacao";
export { BotaoAtualizar } from "./updater/BotaoAtualizar";
export { AvisoDeAtualizacao } from "./updater/AvisoDeAtualizacao";
export { SecaoDeAtualizacoes } from "./updater/SecaoDeAtualizacoes";
