// A scripted service for the mirror's and the presence's tests; never imported by product code.
import { vi } from "vitest";
import { recordingFetch } from "../../../foundation/testing";

export const serviceUrl = "https://servico.test";

export interface ServiceCall {
  method: string;
  /** The path and query as sent, still percent-encoded. */
  path: string;
  body: unknown;
  headers: Headers;
}

export type ServiceAnswer = (call: ServiceCall) => Response | Promise<Response>;

export interface FakeCodeService {
  calls: ServiceCall[];
  /** While true, every request fails as a lost network does. */
  gone: boolean;
  answer: ServiceAnswer;
  /** The calls of one method whose path starts with `prefix`. */
  sent: (method: string, prefix?: string) => ServiceCall[];
}

/** Stubs fetch with a service that answers through `answer` (changeable later), recording every call. */
export function fakeCodeService(answer: ServiceAnswer = () => Response.json({})): FakeCodeService {
  const service: FakeCodeService = {
    calls: [],
    gone: false,
    answer,
    sent: (method, prefix = "") =>
      service.calls.filter((call) => call.method === method && call.path.startsWith(prefix)),
  };
  const fake = recordingFetch((request) => {
    const call: ServiceCall = {
      method: request.method,
      path: request.url.slice(serviceUrl.length),
      body: typeof request.body === "string" ? (JSON.parse(request.body) as unknown) : undefined,
      headers: request.headers,
    };
    service.calls.push(call);
    if (service.gone) return Promise.reject(new TypeError("Load failed"));
    return service.answer(call);
  });
  vi.stubGlobal("fetch", fake.fetch);
  return service;
}

/** A promise with its resolve function, to hold an answer back. */
export function held<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => {
    resolve = done;
  });
  return { promise, resolve };
}
