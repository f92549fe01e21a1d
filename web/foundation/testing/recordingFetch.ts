export type RecordedRequest = {
  url: string;
  method: string;
  headers: Headers;
  body: BodyInit | null | undefined;
  cache: RequestCache | undefined;
  signal: AbortSignal | undefined;
};

export type RecordingFetch = {
  fetch: typeof fetch;
  requests: RecordedRequest[];
};

/** A fetch that records each request and answers it with `answer` (a fresh response per call). */
export function recordingFetch(
  answer: (request: RecordedRequest) => Response | Promise<Response> = () => Response.json({}),
): RecordingFetch {
  const requests: RecordedRequest[] = [];
  const fake = async (input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> => {
    const request: RecordedRequest = {
      url: typeof input === "string" ? input : input instanceof URL ? input.href : input.url,
      method: init.method ?? "GET",
      headers: new Headers(init.headers),
      body: init.body,
      cache: init.cache,
      signal: init.signal ?? undefined,
    };
    requests.push(request);
    if (request.signal?.aborted) throw request.signal.reason;
    return answer(request);
  };
  return { fetch: fake, requests };
}
