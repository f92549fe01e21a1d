import type { SettingsAccount } from "./useSettingsAccount";
import { settingsTexts } from "./settingsTexts";

/** Shown under every section while a text draft differs from what the account holds. */
export function SaveBar({ account }: { account: SettingsAccount }) {
  const { settings, drafts, saving } = account;
  if (!settings) return null;
  const changed = drafts.aboutUser !== settings.aboutUser || drafts.customInstructions !== settings.customInstructions;
  if (!changed) return null;
  return (
    <div className="vn-preferences-savebar" aria-busy={saving}>
      <span role="status">{settingsTexts.unsaved}</span>
      <button
        type="button"
        className="vn-settings-secondary"
        disabled={saving}
        onClick={() =>
          account.setDrafts({ aboutUser: settings.aboutUser, customInstructions: settings.customInstructions })
        }
      >
        {settingsTexts.discard}
      </button>
      <button
        type="button"
        className="vn-settings-save"
        disabled={saving}
        onClick={() =>
          void account.saveSettings({ aboutUser: drafts.aboutUser, customInstructions: drafts.customInstructions })
        }
      >
        {saving ? settingsTexts.saving : settingsTexts.save}
      </button>
    </div>
  );
}
