import { useCallback, useEffect, useRef, useState } from "react";
import {
  failureMessage,
  jsonOf,
  readModels,
  readProviders,
  readSettings,
  readUsage,
  type LinkedProvider,
  type Pedir,
  type Settings,
  type SettingsModel,
  type SettingsStatus,
  type UsageSummary,
} from "./settingsData";
import { settingsTexts } from "./settingsTexts";

export type Drafts = { aboutUser: string; customInstructions: string };

export type SettingsAccount = {
  authed: Pedir;
  settings: Settings | null;
  loading: boolean;
  loadError: boolean;
  usage: UsageSummary | null;
  setUsage: (usage: UsageSummary) => void;
  providers: LinkedProvider[] | null;
  models: SettingsModel[];
  drafts: Drafts;
  setDrafts: (drafts: Drafts) => void;
  saving: boolean;
  status: SettingsStatus | null;
  setStatus: (status: SettingsStatus | null) => void;
  saveSettings: (partial: Partial<Settings>) => Promise<void>;
  reload: () => void;
};

class Refused extends Error {}
class SignedOut extends Error {}

/**
 * The account data of one mounted dialog: loaded on the first opening (and on a retry or a new token), saved in
 * parts. Answers that belong to an abandoned load, a replaced token or an unmounted dialog change nothing.
 */
export function useSettingsAccount(options: {
  serverUrl: string;
  token: string;
  openedOnce: boolean;
  onUnauthorized: () => void;
}): SettingsAccount {
  const { serverUrl, token, openedOnce } = options;
  const onUnauthorizedRef = useRef(options.onUnauthorized);
  useEffect(() => {
    onUnauthorizedRef.current = options.onUnauthorized;
  });

  const [reloads, setReloads] = useState(0);
  const [settings, setSettings] = useState<Settings | null>(null);
  const [usage, setUsage] = useState<UsageSummary | null>(null);
  const [providers, setProviders] = useState<LinkedProvider[] | null>(null);
  const [models, setModels] = useState<SettingsModel[]>([]);
  const [drafts, setDrafts] = useState<Drafts>({ aboutUser: "", customInstructions: "" });
  const [saving, setSaving] = useState(false);
  const [status, setStatus] = useState<SettingsStatus | null>(null);

  const authed = useCallback<Pedir>(
    (path, init = {}) => {
      const headers = new Headers({ authorization: `Bearer ${token}` });
      new Headers(init.headers).forEach((value, name) => headers.set(name, value));
      return fetch(serverUrl + path, { ...init, headers });
    },
    [serverUrl, token],
  );

  // The request function of the current session; a save compares against it before applying its answer.
  const currentAuthed = useRef<Pedir | null>(authed);
  useEffect(() => {
    currentAuthed.current = authed;
    return () => {
      currentAuthed.current = null;
    };
  }, [authed]);

  // The settings request of the current load: loading until it ends, then whether it failed.
  const loadKey = `${reloads}|${serverUrl}|${token}`;
  const [settingsLoad, setSettingsLoad] = useState<{ key: string; failed: boolean } | null>(null);
  const loading = openedOnce && settingsLoad?.key !== loadKey;
  const loadError = !loading && settingsLoad?.failed === true;

  useEffect(() => {
    if (!openedOnce) return;
    const load = { wanted: true, signedOut: false };

    const get = async (path: string): Promise<unknown> => {
      const response = await authed(path);
      if (!load.wanted) throw new Refused();
      if (response.status === 401) {
        // Four requests may all be refused; the user is signed out once.
        if (!load.signedOut) {
          load.signedOut = true;
          onUnauthorizedRef.current();
        }
        throw new SignedOut();
      }
      if (!response.ok) throw new Refused(settingsTexts.loadFailed);
      return jsonOf(response);
    };

    get("/api/settings")
      .then((body) => {
        if (!load.wanted) return;
        const loaded = readSettings(body);
        setSettingsLoad({ key: loadKey, failed: loaded === null });
        if (!loaded) return;
        setSettings(loaded);
        setDrafts({ aboutUser: loaded.aboutUser, customInstructions: loaded.customInstructions });
      })
      .catch(() => {
        if (load.wanted) setSettingsLoad({ key: loadKey, failed: true });
      });
    get("/api/usage?period=month")
      .then((body) => {
        const summary = readUsage(body);
        if (load.wanted && summary) setUsage(summary);
      })
      .catch(() => undefined);
    get("/api/account/connections")
      .then((body) => {
        const list = readProviders(body);
        if (load.wanted && list) setProviders(list);
      })
      .catch(() => undefined);
    get("/api/models")
      .then((body) => {
        if (load.wanted) setModels(readModels(body));
      })
      .catch(() => undefined);

    return () => {
      load.wanted = false;
    };
  }, [openedOnce, loadKey, authed]);

  const saveSettings = useCallback(
    async (partial: Partial<Settings>) => {
      const still = () => currentAuthed.current === authed;
      setSaving(true);
      setStatus(null);
      try {
        const response = await authed("/api/settings", {
          method: "PATCH",
          headers: { "content-type": "application/json" },
          body: JSON.stringify(partial),
        });
        if (!still()) return;
        if (response.status === 401) {
          onUnauthorizedRef.current();
          return;
        }
        if (!response.ok) throw new Error(settingsTexts.saveRefused);
        const stored = readSettings(await jsonOf(response));
        if (!still()) return;
        // An answer without the record still means the service took the change.
        setSettings((previous) => stored ?? (previous ? { ...previous, ...partial } : previous));
        setStatus({ error: false, text: settingsTexts.saved });
      } catch (error) {
        if (still()) setStatus({ error: true, text: failureMessage(error) ?? settingsTexts.saveFailed });
      } finally {
        if (still()) setSaving(false);
      }
    },
    [authed],
  );

  const reload = useCallback(() => setReloads((value) => value + 1), []);

  return {
    authed,
    settings,
    loading,
    loadError,
    usage,
    setUsage,
    providers,
    models,
    drafts,
    setDrafts,
    saving,
    status,
    setStatus,
    saveSettings,
    reload,
  };
}
