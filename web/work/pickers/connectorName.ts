import type { WorkConnector } from "../records";

/** A connector's name as shown: its service, else its own name. */
export function connectorName(connector: Pick<WorkConnector, "servico" | "nome">): string {
  return connector.servico ?? connector.nome;
}
