import { render } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { vi } from "vitest";
import { DesktopApiClient, PlatformProvider, TransportProvider, type Platform } from "../../../foundation";
import { recordingFetch, type RecordedRequest } from "../../../foundation/testing";
import { fakePlatform } from "../../testing/renderMarkdown";

export const serviceUrl = "https://servico.test";

/** Answers one request; `body` is the request's JSON body, parsed. */
export type Route = (request: RecordedRequest, body: unknown) => Response | Promise<Response>;

/** A promise the test settles by hand. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

export const json = (value: unknown, status = 200) => Response.json(value, { status });
export const failure = (status: number, error = "Falhou.") => Response.json({ error }, { status });

/**
 * A stand-in for the service behind a real `DesktopApiClient`: routes keyed "METHOD /path" (the query left out),
 * changeable while a test runs; anything else answers 404. Every request is recorded.
 */
export function fakeService(routes: Record<string, Route> = {}) {
  const table: Record<string, Route> = { ...routes };
  const recorder = recordingFetch(async (request) => {
    const url = new URL(request.url);
    const route = table[`${request.method} ${url.pathname}`];
    const body = typeof request.body === "string" ? (JSON.parse(request.body) as unknown) : undefined;
    return route ? route(request, body) : failure(404, "Não encontrado.");
  });
  vi.stubGlobal("fetch", recorder.fetch);
  const client = new DesktopApiClient(serviceUrl, "token", () => undefined);
  const calls = (method: string, path: string) =>
    recorder.requests
      .filter((request) => request.method === method && new URL(request.url).pathname === path)
      .map((request) => ({
        url: request.url,
        body: typeof request.body === "string" ? (JSON.parse(request.body) as unknown) : undefined,
      }));
  return { client, routes: table, requests: recorder.requests, calls };
}

export type FakeService = ReturnType<typeof fakeService>;

export function Services({
  service,
  platform,
  children,
}: {
  service: FakeService;
  platform: Platform;
  children?: ReactNode;
}) {
  return (
    <TransportProvider transport={service.client}>
      <PlatformProvider adapter={platform}>{children}</PlatformProvider>
    </TransportProvider>
  );
}

/** Renders `ui` with the service and a recording platform adapter around it. */
export function renderWithServices(ui: ReactElement, service: FakeService, platform: Platform = fakePlatform()) {
  const view = render(
    <Services service={service} platform={platform}>
      {ui}
    </Services>,
  );
  return {
    ...view,
    platform,
    rerenderWith: (next: ReactElement) =>
      view.rerender(
        <Services service={service} platform={platform}>
          {next}
        </Services>,
      ),
  };
}
