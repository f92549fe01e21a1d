import { formatCost, formatTokens, jsonOf, readUsage } from "../settingsData";
import type { SectionContext } from "../sectionContext";
import { SettingsButton } from "../rows/SettingsButton";
import { SettingsValueRow } from "../rows/SettingsValueRow";

const refreshFailed = "Não foi possível atualizar. Tenta novamente.";

export function UsageSection({ context }: { context: SectionContext }) {
  const { account } = context;
  const { usage, authed, setStatus, setUsage } = account;

  const refresh = async () => {
    try {
      const response = await authed("/api/usage?period=month");
      if (response.status === 401) {
        context.onUnauthorized();
        return;
      }
      const summary = response.ok ? readUsage(await jsonOf(response)) : null;
      if (!summary) {
        setStatus({ error: true, text: refreshFailed });
        return;
      }
      setUsage(summary);
      setStatus({ error: false, text: "Utilização atualizada." });
    } catch {
      setStatus({ error: true, text: refreshFailed });
    }
  };

  return (
    <div data-definicao="usage.consumo">
      {usage ? (
        <div className="vn-preference-rows">
          <SettingsValueRow label="Tokens de entrada" value={formatTokens(usage.inputTokens)} />
          <SettingsValueRow label="Tokens de saída" value={formatTokens(usage.outputTokens)} />
          <SettingsValueRow label="Custo deste mês" value={formatCost(usage.costUsd)} />
        </div>
      ) : (
        <p className="vn-preferences-note">O consumo está indisponível neste momento. Tenta novamente.</p>
      )}
      <SettingsButton onClick={() => void refresh()}>Atualizar</SettingsButton>
    </div>
  );
}
