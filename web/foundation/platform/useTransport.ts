import { useContext } from "react";
import type { ApiClient } from "../api/ApiClient";
import { TransportContext } from "./Platform";

/** The API client of the nearest `TransportProvider`. */
export function useTransport(): ApiClient {
  const transport = useContext(TransportContext);
  if (!transport) throw new Error("useTransport tem de estar dentro de <TransportProvider>");
  return transport;
}
