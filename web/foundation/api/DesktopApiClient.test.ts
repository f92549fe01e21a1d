import { afterEach, describe, expect, it, vi } from "vitest";
import { recordingFetch } from "../testing/recordingFetch";
import { sseResponse } from "../testing/sseResponse";
import { desktopClientHeader } from "./clientHeader";
import { DesktopApiClient } from "./DesktopApiClient";
import { ErroDoServidor } from "./errors";

const base = "https://chat.example.test";
const expiredText = "sessão expirada — autoriza o dispositivo outra vez";

afterEach(() => vi.unstubAllGlobals());

function client(answer?: Parameters<typeof recordingFetch>[0]) {
  const recorder = recordingFetch(answer);
  vi.stubGlobal("fetch", recorder.fetch);
  const onUnauthorized = vi.fn();
  return { api: new DesktopApiClient(base, "tok-1", onUnauthorized), recorder, onUnauthorized };
}

describe("DesktopApiClient.request", () => {
  it("appends the path to the base URL and sends the token and the client header", async () => {
    const { api, recorder } = client();
    await api.request("/api/models");
    const [request] = recorder.requests;
    expect(request?.url).toBe(`${base}/api/models`);
    expect(request?.headers.get("authorization")).toBe("Bearer tok-1");
    expect(request?.headers.get("x-vorn-client")).toBe(desktopClientHeader);
  });

  it("lets a caller's header of the same name replace the client's", async () => {
    const { api, recorder } = client();
    await api.request("/x", { headers: { Authorization: "Bearer other", accept: "text/event-stream" } });
    expect(recorder.requests[0]?.headers.get("authorization")).toBe("Bearer other");
    expect(recorder.requests[0]?.headers.get("accept")).toBe("text/event-stream");
  });

  it("uses a new token after setToken", async () => {
    const { api, recorder } = client();
    api.setToken("tok-2");
    await api.request("/x");
    expect(recorder.requests[0]?.headers.get("authorization")).toBe("Bearer tok-2");
  });

  it("answers every other status unread, 403 included, without signing out", async () => {
    const { api, onUnauthorized } = client(() => new Response("{}", { status: 403 }));
    const response = await api.request("/x");
    expect(response.status).toBe(403);
    expect(onUnauthorized).not.toHaveBeenCalled();
  });

  it("passes a lost connection on unchanged, and does not retry", async () => {
    const lost = new TypeError("Failed to fetch");
    const { api, recorder, onUnauthorized } = client(() => Promise.reject(lost));
    await expect(api.request("/x")).rejects.toBe(lost);
    expect(recorder.requests).toHaveLength(1);
    expect(onUnauthorized).not.toHaveBeenCalled();
  });
});

describe("DesktopApiClient on 401", () => {
  const calls: Array<[string, (api: DesktopApiClient) => Promise<unknown>]> = [
    ["a plain call", (api) => api.models()],
    ["a call that sends nothing back", (api) => api.conversations.remove("c1")],
    ["an upload", (api) => api.upload(new Blob(["x"]), "c1")],
    ["a file download", (api) => api.file("f1")],
    ["the warm-up, which ignores other statuses", (api) => api.warmup({ gatilho: "abrir" })],
    ["the first answer of a reply stream", (api) => api.send({})],
    ["a resumed stream", (api) => api.resume("m1", 4).next()],
    ["a task event stream", (api) => api.workEvents("s1", 0).next()],
    ["the live view", (api) => api.liveEvents("t1").next()],
    ["a task that answers null on 404", (api) => api.work.read("t1")],
  ];

  it.each(calls)("%s signs out before the caller sees the error", async (_name, call) => {
    const order: string[] = [];
    const { api, onUnauthorized } = client(() => new Response(null, { status: 401 }));
    onUnauthorized.mockImplementation(() => order.push("signed out"));
    const failure = await call(api).then(
      () => null,
      (error: unknown) => {
        order.push("caller");
        return error;
      },
    );
    expect(order).toEqual(["signed out", "caller"]);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ErroDoServidor);
    expect((failure as Error).message).toBe(expiredText);
  });

  it("signs out once per request when several get a 401 together", async () => {
    const { api, onUnauthorized } = client(() => new Response(null, { status: 401 }));
    await Promise.allSettled([api.models(), api.artifacts.list(), api.work.status()]);
    expect(onUnauthorized).toHaveBeenCalledTimes(3);
  });

  it("a 401 stream answer is never read as events", async () => {
    const { api } = client(() => sseResponse(['data: {"type":"delta"}\n\n'], { status: 401 }));
    await expect(api.send({})).rejects.toThrow(expiredText);
  });
});
