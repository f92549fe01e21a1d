import type { ReactNode } from "react";
import type { ApiClient } from "../api/ApiClient";
import { TransportContext } from "./Platform";

export function TransportProvider({ transport, children }: { transport: ApiClient; children?: ReactNode }) {
  return <TransportContext.Provider value={transport}>{children}</TransportContext.Provider>;
}
