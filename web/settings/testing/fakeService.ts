// A fake service for the settings tests: answers by "METHOD /path" (query included), records every request, and
// can hold an answer back until the test releases it.

export type ServiceRequest = { method: string; path: string; headers: Headers; body: unknown; cache?: RequestCache };

type Answer = Response | (() => Response | Promise<Response>);

export type FakeService = {
  fetch: typeof fetch;
  requests: ServiceRequest[];
  on: (route: string, answer: Answer) => void;
  /** The next request of this route waits until the answer given to the returned function. */
  hold: (route: string) => (answer: Response) => void;
  count: (route: string) => number;
};

export const serverUrl = "https://servico.test";

export const defaultAnswers: Record<string, () => Response> = {
  "GET /api/settings": () =>
    Response.json({
      settings: { aboutUser: "Sou engenheira.", customInstructions: "", memoryEnabled: true, responseStyle: "normal" },
    }),
  "GET /api/usage?period=month": () =>
    Response.json({ summary: { inputTokens: 1200, outputTokens: 340, costUsd: 1.25 } }),
  "GET /api/account/connections": () =>
    Response.json({
      providers: [
        { provider: "google", connected: true },
        { provider: "github", connected: false },
      ],
    }),
  "GET /api/models": () =>
    Response.json({
      models: [
        { spec: "vorn/orvan-2", label: "Orvan 2" },
        { spec: "vorn/mirelle-1", label: "Mirelle" },
      ],
    }),
  "GET /api/memories": () => Response.json({ memories: [] }),
  "GET /api/seguranca": () => Response.json({ ativo: true, fatores: [1], dispositivos: [] }),
  "GET /api/seguranca/sessoes": () => Response.json({ sessoes: [1, 2, 3], aparelhos: [1, 2], chaves: [], apps: [1] }),
  "GET /api/conversations?archived=true": () => Response.json({ conversations: [] }),
};

export function fakeService(): FakeService {
  const answers = new Map<string, Answer>();
  // Routes whose next request waits; the request leaves its resolver for the test's release.
  const held = new Map<string, { resolve: ((answer: Response) => void) | null; early: Response | null }>();
  const requests: ServiceRequest[] = [];
  const fake = async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
    const path = url.startsWith(serverUrl) ? url.slice(serverUrl.length) : url;
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? (JSON.parse(init.body) as unknown) : undefined;
    const request: ServiceRequest = { method, path, headers: new Headers(init.headers), body };
    if (init.cache !== undefined) request.cache = init.cache;
    requests.push(request);
    const route = `${method} ${path}`;
    const slot = held.get(route);
    if (slot) {
      held.delete(route);
      if (slot.early) return slot.early;
      return new Promise<Response>((resolve) => {
        slot.resolve = resolve;
      });
    }
    const answer = answers.get(route) ?? defaultAnswers[route] ?? (() => new Response(null, { status: 404 }));
    return typeof answer === "function" ? answer() : answer.clone();
  };
  return {
    fetch: fake,
    requests,
    on: (route, answer) => answers.set(route, answer),
    hold: (route) => {
      const slot: { resolve: ((answer: Response) => void) | null; early: Response | null } = {
        resolve: null,
        early: null,
      };
      held.set(route, slot);
      return (answer) => {
        if (slot.resolve) slot.resolve(answer);
        else slot.early = answer;
      };
    },
    count: (route) => requests.filter((request) => `${request.method} ${request.path}` === route).length,
  };
}

/** jsdom has no modal dialogs: enough of one for the frame. */
export function installDialogPolyfill(): void {
  const proto = HTMLDialogElement.prototype as HTMLDialogElement & { __fake?: boolean };
  if (proto.__fake) return;
  proto.__fake = true;
  proto.showModal = function showModal(this: HTMLDialogElement) {
    this.setAttribute("open", "");
  };
  proto.close = function close(this: HTMLDialogElement) {
    this.removeAttribute("open");
  };
}

export function setNarrow(narrow: boolean): void {
  window.matchMedia = ((query: string) => ({
    matches: narrow && query === "(max-width: 800px)",
    media: query,
    onchange: null,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
    dispatchEvent: () => false,
  })) as unknown as typeof window.matchMedia;
}
