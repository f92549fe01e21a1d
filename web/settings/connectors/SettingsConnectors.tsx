import { useMemo } from "react";
import type { Pedir } from "../settingsData";
import { ConnectorGallery } from "./ConnectorGallery";
import { createConnectorPlatform } from "./connectorPlatform";

/** The settings dialog's "Ligações": the gallery over the dialog's authorised requests. */
export function SettingsConnectors({
  authed,
  serverUrl,
  onOpenWeb,
}: {
  authed: Pedir;
  serverUrl: string;
  onOpenWeb: (path: string) => void;
}) {
  const plataforma = useMemo(
    () => createConnectorPlatform(authed, serverUrl, onOpenWeb),
    [authed, serverUrl, onOpenWeb],
  );
  return <ConnectorGallery plataforma={plataforma} />;
}
