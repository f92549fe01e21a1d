// One request of the mirror or the presence to the service: bearer token, JSON, and a time-out.
import { timeoutSignal } from "../../foundation";

export const serviceTimeoutMs = 8_000;

export type ServiceMethod = "GET" | "POST" | "PATCH" | "DELETE";

/**
 * The service's path from fixed parts and ids: each id is percent-encoded as one segment, so an id with "/", "?",
 * "#" or spaces never names another resource.
 */
export function servicePath(base: string, ...ids: string[]): string {
  return [base, ...ids.map((id) => encodeURIComponent(id))].join("/");
}

/** Sends the request; a network failure or the time-out throws. */
export function serviceRequest(
  serverUrl: string,
  token: string,
  method: ServiceMethod,
  path: string,
  body?: unknown,
): Promise<Response> {
  return fetch(`${serverUrl}${path}`, {
    method,
    headers: { authorization: `Bearer ${token}`, "content-type": "application/json" },
    ...(body !== undefined ? { body: JSON.stringify(body) } : {}),
    signal: timeoutSignal(serviceTimeoutMs),
  });
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The answer's JSON, or null when it is not JSON. */
export async function answerJson(answer: Response): Promise<unknown> {
  try {
    return (await answer.json()) as unknown;
  } catch {
    return null;
  }
}
