import { ShieldCheck } from "lucide-react";
import { useEffect } from "react";
import { jsonOf, type Pedir } from "../settingsData";
import { countWording, summariseSecurity, twoStepWording, type SecuritySummary } from "../securitySummary";
import { SettingsLinkValueRow } from "../rows/SettingsLinkValueRow";

/** A body of a 2xx answer (an unreadable one as empty), or null for a failed request. */
async function answerOf(pedir: Pedir, path: string): Promise<unknown> {
  try {
    const response = await pedir(path);
    if (!response.ok) return null;
    return (await jsonOf(response)) ?? {};
  } catch {
    return null;
  }
}

/** The dialog keeps the summary, so that a later visit shows the last one until the new one is there. */
export function SecuritySection({
  pedir,
  open,
  onOpenWeb,
  summary,
  setSummary,
}: {
  pedir: Pedir;
  open: boolean;
  onOpenWeb: (path: string) => void;
  summary: SecuritySummary | null;
  setSummary: (summary: SecuritySummary) => void;
}) {
  useEffect(() => {
    if (!open) return;
    let wanted = true;
    void Promise.all([answerOf(pedir, "/api/seguranca"), answerOf(pedir, "/api/seguranca/sessoes")]).then(
      ([status, access]) => {
        if (wanted) setSummary(summariseSecurity(status, access));
      },
    );
    return () => {
      wanted = false;
    };
  }, [open, pedir, setSummary]);

  const toSite = () => onOpenWeb("/settings#seguranca");
  return (
    <>
      <div className="vn-preference-rows">
        <SettingsLinkValueRow
          definicao="seguranca.dois-passos"
          titulo="Verificação em dois passos"
          valor={twoStepWording(summary)}
          onClick={toSite}
        />
        <SettingsLinkValueRow
          definicao="seguranca.dispositivos"
          titulo="Dispositivos lembrados"
          valor={countWording(summary, summary?.dispositivos ?? null, "dispositivo", "dispositivos")}
          onClick={toSite}
        />
        <SettingsLinkValueRow
          definicao="seguranca.sessoes"
          titulo="Sessões e aparelhos"
          valor={countWording(summary, summary?.sessoes ?? null, "sessão", "sessões")}
          onClick={toSite}
        />
        <SettingsLinkValueRow
          definicao="seguranca.chaves-api"
          titulo="Chaves de API"
          valor={countWording(summary, summary?.chaves ?? null, "chave", "chaves", "Nenhuma")}
          onClick={toSite}
        />
        <SettingsLinkValueRow
          definicao="seguranca.apps"
          titulo="Aplicações com acesso"
          valor={countWording(summary, summary?.apps ?? null, "aplicação", "aplicações", "Nenhuma")}
          onClick={toSite}
        />
      </div>
      <div className="vn-preferences-callout">
        <ShieldCheck size={20} aria-hidden="true" />
        <p>
          Mudar o segundo passo ou terminar sessões pede que confirmes quem és — por isso abre no site, já com a tua
          sessão.
        </p>
      </div>
    </>
  );
}
