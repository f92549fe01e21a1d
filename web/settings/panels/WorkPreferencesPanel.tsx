import { Plug, Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useTransport, type JsonObject } from "../../foundation";
import { SettingsSwitchRow } from "../rows/SettingsSwitchRow";
import { readWorkPreferences, type ApprovalMode, type WorkPreferencesRecord } from "./workSettingsModel";
import { workTexts } from "./panelTexts";

const modes: readonly { value: ApprovalMode; label: string; sub: string }[] = [
  { value: "manual", label: workTexts.manual, sub: workTexts.manualSub },
  { value: "automatico", label: workTexts.automatic, sub: workTexts.automaticSub },
];

/**
 * The account's VornWork preferences on the service. Each change is one key, sent alone while every control waits:
 * what is shown is always the service's own record.
 */
export function WorkPreferencesPanel({ parte = "vornwork" }: { parte?: "vornwork" | "notificacoes" }) {
  const client = useTransport();
  const [prefs, setPrefs] = useState<WorkPreferencesRecord | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState("");

  useEffect(() => {
    let wanted = true;
    client.work
      .preferences()
      .then((answer) => {
        if (!wanted) return;
        const read = readWorkPreferences(answer);
        if (read) setPrefs(read);
        else setLoadFailed(true);
      })
      .catch(() => {
        if (wanted) setLoadFailed(true);
      });
    return () => {
      wanted = false;
    };
  }, [client]);

  const change = async (patch: JsonObject) => {
    setSaving(true);
    setMessage("");
    try {
      const read = readWorkPreferences(await client.work.setPreferences(patch));
      if (!read) throw new Error(workTexts.saveFailed);
      setPrefs(read);
    } catch {
      setMessage(workTexts.saveFailed);
    } finally {
      setSaving(false);
    }
  };

  if (!prefs) {
    return loadFailed ? (
      <p className="vn-def-nota" role="alert">
        {workTexts.loadFailed}
      </p>
    ) : (
      <p className="vn-def-nota">{workTexts.loading}</p>
    );
  }

  const messageLine =
    message !== "" ? (
      <p className="vn-def-nota" role="alert">
        {message}
      </p>
    ) : null;

  if (parte === "notificacoes") {
    return (
      <>
        <SettingsSwitchRow
          definicao="notifications.vornwork"
          titulo={workTexts.phoneTitle}
          sub={workTexts.phoneSub}
          checked={prefs.notificar}
          disabled={saving}
          onChange={(checked) => void change({ notificar: checked })}
        />
        {messageLine}
      </>
    );
  }

  return (
    <>
      <div className="vn-def-bloco" data-definicao="vornwork.aprovacao">
        <div className="vn-def-bloco-titulo">
          <strong id="vn-work-modo-titulo">{workTexts.modeTitle}</strong>
          <small>{workTexts.modeSub}</small>
        </div>
        <div className="vn-def-opcoes" role="radiogroup" aria-labelledby="vn-work-modo-titulo">
          {modes.map((mode) => (
            <label key={mode.value} className="vn-def-opcao">
              <input
                type="radio"
                name="vn-work-modo"
                value={mode.value}
                checked={prefs.modoAprovacao === mode.value}
                disabled={saving}
                onChange={() => void change({ modoAprovacao: mode.value })}
              />
              <span>
                <strong>{mode.label}</strong>
                <small>{mode.sub}</small>
              </span>
            </label>
          ))}
        </div>
      </div>
      <SettingsSwitchRow
        definicao="vornwork.planear"
        titulo={workTexts.planTitle}
        sub={workTexts.planSub}
        checked={prefs.planoAntes === "perguntar"}
        disabled={saving}
        onChange={(checked) => void change({ planoAntes: checked ? "perguntar" : "automatico" })}
      />
      <div className="vn-def-bloco" data-definicao="vornwork.permissoes">
        <div className="vn-def-bloco-titulo">
          <strong>{workTexts.permissionsTitle}</strong>
          <small>{workTexts.permissionsSub}</small>
        </div>
        <p className="vn-def-subtitulo">{workTexts.sites}</p>
        {prefs.sites.length === 0 ? (
          <p className="vn-def-nota">{workTexts.noSites}</p>
        ) : (
          <ul className="vn-def-lista">
            {prefs.sites.map((site, index) => (
              <li key={`${site.origem}-${index}`}>
                <span className="vn-def-lista-texto">{site.origem.replace(/^https:\/\//u, "")}</span>
                <button
                  type="button"
                  className="vn-def-botao"
                  aria-label={workTexts.revokeSite(site.origem)}
                  disabled={saving}
                  onClick={() => void change({ removerSite: site.origem })}
                >
                  <Trash2 size={14} aria-hidden="true" />
                  {workTexts.revoke}
                </button>
              </li>
            ))}
          </ul>
        )}
        {prefs.ferramentas !== undefined ? (
          <>
            <p className="vn-def-subtitulo">{workTexts.tools}</p>
            {prefs.ferramentas.length === 0 ? (
              <p className="vn-def-nota">{workTexts.noTools}</p>
            ) : (
              <ul className="vn-def-lista">
                {prefs.ferramentas.map((tool, index) => (
                  <li key={`${tool.servidor}-${tool.ferramenta}-${index}`}>
                    <span className="vn-def-lista-texto">
                      <Plug size={14} aria-hidden="true" />
                      {tool.servidorNome} · <code>{tool.ferramenta}</code>
                    </span>
                    <button
                      type="button"
                      className="vn-def-botao"
                      aria-label={workTexts.revokeTool(tool.servidorNome, tool.ferramenta)}
                      disabled={saving}
                      onClick={() =>
                        void change({ removerFerramenta: { servidor: tool.servidor, ferramenta: tool.ferramenta } })
                      }
                    >
                      <Trash2 size={14} aria-hidden="true" />
                      {workTexts.revoke}
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </>
        ) : null}
      </div>
      {messageLine}
    </>
  );
}
