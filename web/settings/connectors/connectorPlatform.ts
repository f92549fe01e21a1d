import type { Pedir } from "../settingsData";
import { logoUrl } from "./connectorModel";

/** What the gallery needs of its host: the authorised request, logo addresses and the web site. */
export type ConnectorPlatform = {
  /** A request to the service with the bearer token; a 401 is an ordinary failure here, never a sign-out. */
  pedir: Pedir;
  /** The address of a logo path on the service, or none when the path would lead anywhere else. */
  urlDe: (path: string | undefined) => string | undefined;
  abrirNoSite: (path: string) => void;
};

export function createConnectorPlatform(
  pedir: Pedir,
  serverUrl: string,
  abrirNoSite: (path: string) => void,
): ConnectorPlatform {
  return { pedir, urlDe: (path) => logoUrl(serverUrl, path), abrirNoSite };
}
