import { Check } from "lucide-react";
import { Fragment, useCallback, useMemo, useState } from "react";
import {
  DesktopApiClient,
  ToastViewport,
  TransportProvider,
  appVersion,
  gestorDeAtualizacoes,
  openUrl,
  type GestorDeAtualizacoes,
} from "../foundation";
import { readCodePreferences, type CodePreferences } from "../code/codePreferences";
import { desktopSettingsItems } from "./catalogue";
import { SettingsConnectors } from "./connectors/SettingsConnectors";
import { desktopPlatformName } from "./desktopPlatformName";
import { AccountPanel } from "./panels/AccountPanel";
import { SavedSessionsList } from "./panels/SavedSessionsList";
import { WorkPreferencesPanel } from "./panels/WorkPreferencesPanel";
import { PreferencesShell } from "./PreferencesShell";
import { SettingsButton } from "./rows/SettingsButton";
import { SettingsHeading } from "./rows/SettingsHeading";
import type { SectionContext, SettingsUser } from "./sectionContext";
import { AccountSection } from "./sections/AccountSection";
import { AppSection } from "./sections/AppSection";
import { AppearanceSection } from "./sections/AppearanceSection";
import { DataSection } from "./sections/DataSection";
import { HelpRows } from "./sections/HelpRows";
import { PersonalizationSection } from "./sections/PersonalizationSection";
import { ProfileSection } from "./sections/ProfileSection";
import type { SecuritySummary } from "./securitySummary";
import { SecuritySection } from "./sections/SecuritySection";
import { UsageSection } from "./sections/UsageSection";
import { SaveBar } from "./SaveBar";
import { sectionHeadings, settingsTexts } from "./settingsTexts";
import { useSettingsAccount } from "./useSettingsAccount";

export type SettingsDialogProps = {
  open: boolean;
  section?: string;
  onClose: () => void;
  serverUrl: string;
  token: string;
  user: SettingsUser;
  hasPassword: boolean;
  emailVerified: boolean;
  onUnauthorized: () => void;
  onOpenWeb: (path: string) => void;
  onOpenConversation: (id: string) => void;
  /** Called after conversations were deleted or brought back, so that the app's list follows. */
  onConversationsChanged?: () => void;
  atualizacoes?: GestorDeAtualizacoes;
};

const noop = () => undefined;

/** The settings of the signed-in account and of this device, in a modal dialog. */
export function SettingsDialog({
  open,
  section = "general",
  onClose,
  serverUrl,
  token,
  user,
  hasPassword,
  emailVerified,
  onUnauthorized,
  onOpenWeb,
  onOpenConversation,
  onConversationsChanged = noop,
  atualizacoes,
}: SettingsDialogProps) {
  const [active, setActive] = useState(section);
  const [openedOnce, setOpenedOnce] = useState(false);
  const [seen, setSeen] = useState({ open: false, section });
  const [code, setCode] = useState<CodePreferences>(readCodePreferences);
  const [security, setSecurity] = useState<SecuritySummary | null>(null);
  const [gestor] = useState(() => atualizacoes ?? gestorDeAtualizacoes(appVersion));
  const account = useSettingsAccount({ serverUrl, token, openedOnce, onUnauthorized });
  const { setStatus } = account;

  // The task pages' own client: bearer token, client header, and a 401 signs out.
  const client = useMemo(
    () => new DesktopApiClient(serverUrl, token, onUnauthorized),
    [serverUrl, token, onUnauthorized],
  );

  // On every opening, and on a new section while open, the asked-for section becomes the active one.
  if (seen.open !== open || (open && seen.section !== section)) {
    setSeen({ open, section });
    if (open) {
      if (active !== section) setStatus(null);
      setActive(section);
      setOpenedOnce(true);
    }
  }

  const select = useCallback(
    (id: string) => {
      setActive(id);
      setStatus(null);
    },
    [setStatus],
  );

  const openLink = useCallback(
    (url: string) => {
      if (url.startsWith("mailto:")) openUrl(url).catch(() => undefined);
      else onOpenWeb(url);
    },
    [onOpenWeb],
  );

  const context: SectionContext = {
    account,
    user,
    hasPassword,
    emailVerified,
    onUnauthorized,
    onOpenWeb,
    openLink,
    openConversation: (id: string) => {
      onClose();
      onOpenConversation(id);
    },
    onConversationsChanged,
    atualizacoes: gestor,
  };

  const content = sectionContent(active, context, open, {
    code,
    setCode,
    security,
    setSecurity,
    client,
    serverUrl,
  });
  const { status } = account;

  return (
    <PreferencesShell
      open={open}
      active={active}
      onSelect={select}
      onClose={onClose}
      items={desktopSettingsItems}
      footer={
        <>
          {settingsTexts.productName}
          <span className="vn-version-number">{appVersion}</span>
        </>
      }
      actions={<SaveBar account={account} />}
    >
      <SettingsHeading subtitle={sectionHeadings[active] ?? ""} />
      {/* Keyed by section: two sections that show the same component never share its mounted state. */}
      <Fragment key={active}>{content}</Fragment>
      {account.loading ? (
        <p className="vn-preferences-note" role="status">
          {settingsTexts.loading}
        </p>
      ) : null}
      {account.loadError ? (
        <div className="vn-settings-load-error" role="alert">
          <p>{settingsTexts.loadError}</p>
          <SettingsButton onClick={account.reload}>{settingsTexts.retry}</SettingsButton>
        </div>
      ) : null}
      {status ? (
        status.error ? (
          <p className="vn-settings-pw-err" role="alert">
            {status.text}
          </p>
        ) : (
          <p className="vn-preferences-saved" role="status">
            <Check size={14} aria-hidden="true" />
            {status.text}
          </p>
        )
      ) : null}
      {open ? <ToastViewport /> : null}
    </PreferencesShell>
  );
}

type DialogState = {
  code: CodePreferences;
  setCode: (code: CodePreferences) => void;
  security: SecuritySummary | null;
  setSecurity: (summary: SecuritySummary) => void;
  client: DesktopApiClient;
  serverUrl: string;
};

function sectionContent(active: string, context: SectionContext, open: boolean, state: DialogState) {
  switch (active) {
    case "general":
      return <ProfileSection context={context} />;
    case "personalization":
      return <PersonalizationSection context={context} />;
    case "appearance":
      return <AppearanceSection />;
    case "notifications":
      return (
        <TransportProvider transport={state.client}>
          <WorkPreferencesPanel parte="notificacoes" />
        </TransportProvider>
      );
    case "mcp":
      return (
        <SettingsConnectors authed={context.account.authed} serverUrl={state.serverUrl} onOpenWeb={context.onOpenWeb} />
      );
    case "vornwork":
      return (
        <TransportProvider transport={state.client}>
          <WorkPreferencesPanel />
          <div className="vn-def-bloco" data-definicao="vornwork.sessoes">
            <SavedSessionsList api={state.client.workSessions} />
          </div>
        </TransportProvider>
      );
    case "account":
      return (
        <>
          <AccountSection context={context} />
          <AccountPanel
            authed={context.account.authed}
            hasPassword={context.hasPassword}
            onUnauthorized={context.onUnauthorized}
          />
        </>
      );
    case "seguranca":
      return (
        <SecuritySection
          pedir={context.account.authed}
          open={open}
          onOpenWeb={context.onOpenWeb}
          summary={state.security}
          setSummary={state.setSecurity}
        />
      );
    case "usage":
      return <UsageSection context={context} />;
    case "data":
      return <DataSection context={context} />;
    case "about":
      return <HelpRows abrir={context.openLink} versao={`${desktopPlatformName} ${appVersion}`} />;
    case "app":
      return (
        <AppSection
          code={state.code}
          setCode={state.setCode}
          setStatus={context.account.setStatus}
          atualizacoes={context.atualizacoes}
          onOpenWeb={context.onOpenWeb}
        />
      );
    default:
      return <p className="vn-preferences-note">{settingsTexts.notYetHere}</p>;
  }
}
