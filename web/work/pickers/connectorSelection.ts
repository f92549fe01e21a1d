import type { WorkConnector } from "../records";

// A selection of connectors is a list of ids, or null for every connected one.

export function connectedOnly(conectores: readonly WorkConnector[]): WorkConnector[] {
  return conectores.filter((connector) => connector.ligado);
}

export function isSelected(selecionados: readonly string[] | null, id: string): boolean {
  return selecionados === null || selecionados.includes(id);
}

/**
 * The selection after toggling one connector: null once every connected one is chosen again, so that connectors
 * connected later are used too; otherwise the chosen ids.
 */
export function toggleConnector(
  conectores: readonly WorkConnector[],
  selecionados: readonly string[] | null,
  id: string,
): string[] | null {
  const connected = connectedOnly(conectores).map((connector) => connector.id);
  const start = new Set(selecionados ?? connected);
  if (start.has(id)) start.delete(id);
  else start.add(id);
  if (connected.every((candidate) => start.has(candidate))) return null;
  return [...start];
}

export function chosenCount(conectores: readonly WorkConnector[], selecionados: readonly string[] | null): number {
  return connectedOnly(conectores).filter((connector) => isSelected(selecionados, connector.id)).length;
}
