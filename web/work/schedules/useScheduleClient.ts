import { useContext, useMemo } from "react";
import { TransportContext } from "../../foundation";
import { scheduleClient, type ScheduleClient } from "./scheduleApi";

/** The schedules of the nearest client; without a client (or without schedules on it) the members are null. */
export function useScheduleClient(): ScheduleClient {
  const transport = useContext(TransportContext);
  return useMemo(() => scheduleClient(transport), [transport]);
}
