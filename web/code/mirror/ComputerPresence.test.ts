import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ComputerPresence, keptReplies, type SessionOpenRequest } from "./ComputerPresence";
import { openFailedText, presenceOfflineText, presenceRefusedText, projectGoneText } from "./mirrorTexts";
import { fakeCodeService, held, serviceUrl, type FakeCodeService } from "./testing/fakeCodeService";

const identity = { name: "PC da Ana", platform: "linux", clientId: "cli-1" };
const projects = [
  { id: "/p", path: "/p", name: "p" },
  { id: "/q", path: "/q", name: "q" },
];
const request = (id: string, projectId = "/p", extra: Partial<SessionOpenRequest> = {}) => ({
  id,
  projectId,
  clientSessionId: `c-${id}`,
  resume: false,
  ...extra,
});

let service: FakeCodeService;
/** What the service lists in its next answers. */
let listed: unknown[];
let computerId: string;

beforeEach(() => {
  listed = [];
  computerId = "pc-1";
  service = fakeCodeService((call) =>
    call.method === "POST" ? Response.json({ id: computerId, requests: listed }) : new Response(null, { status: 204 }),
  );
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const replies = () => service.sent("PATCH").map((call) => call.body);

/** An openSession that answers "m-" and the client session id, counting its calls. */
function opener() {
  const opened: Array<[string, string]> = [];
  const open = (req: SessionOpenRequest, computer: string) => {
    opened.push([req.id, computer]);
    return Promise.resolve(`m-${req.clientSessionId}`);
  };
  return { open, opened };
}

describe("the announcement", () => {
  it("sends the identity and the projects and keeps the computer's id", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    expect([presence.id, presence.online, presence.error]).toEqual([null, false, null]);
    await presence.poll(projects, opener().open);
    const [call] = service.calls;
    expect([call?.method, call?.path]).toEqual(["POST", "/api/code/computers"]);
    expect(call?.body).toEqual({ ...identity, projects });
    expect(call?.headers.get("authorization")).toBe("Bearer tok");
    expect([presence.id, presence.online, presence.error]).toEqual(["pc-1", true, null]);
  });

  it.each([
    ["the service's own text", () => Response.json({ error: "Conta suspensa." }, { status: 403 }), "Conta suspensa."],
    ["a refusal without a text", () => new Response("<html>", { status: 502 }), presenceRefusedText],
    ["an answer without an id", () => Response.json({ requests: [] }), presenceRefusedText],
    [
      "a lost network",
      () => {
        throw new TypeError("Load failed");
      },
      "Load failed",
    ],
    [
      "a failure without a text",
      () => {
        throw new Error("");
      },
      presenceOfflineText,
    ],
  ])("goes offline on %s", async (_, answer, error) => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    await presence.poll(projects, opener().open);
    service.answer = answer;
    await expect(presence.poll(projects, opener().open)).resolves.toBeUndefined();
    expect([presence.id, presence.online, presence.error]).toEqual(["pc-1", false, error]);
  });

  it("starts no second poll while one runs", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const opening = held<string>();
    listed = [request("r1")];
    const first = presence.poll(projects, () => opening.promise);
    await vi.waitFor(() => expect(service.calls).toHaveLength(1));
    await presence.poll(projects, opener().open);
    opening.resolve("m1");
    await first;
    await presence.poll(projects, opener().open);
    expect(service.sent("POST")).toHaveLength(2);
    expect(replies()).toEqual([
      { requestId: "r1", sessionId: "m1" },
      { requestId: "r1", sessionId: "m1" },
    ]);
  });
});

describe("open requests", () => {
  it("opens a session once for a request listed in two polls and sends the same reply each time", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const { open, opened } = opener();
    listed = [request("r1")];
    await presence.poll(projects, open);
    await presence.poll(projects, open);
    expect(opened).toEqual([["r1", "pc-1"]]);
    expect(replies()).toEqual([
      { requestId: "r1", sessionId: "m-c-r1" },
      { requestId: "r1", sessionId: "m-c-r1" },
    ]);
  });

  it("answers each request with its own reply whatever order the service lists them in", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const { open, opened } = opener();
    listed = [request("r2", "/q"), request("r1")];
    await presence.poll(projects, open);
    listed = [request("r1"), request("r3"), request("r2", "/q")];
    await presence.poll(projects, open);
    expect(opened.map(([id]) => id)).toEqual(["r2", "r1", "r3"]);
    expect(replies().slice(2)).toEqual([
      { requestId: "r1", sessionId: "m-c-r1" },
      { requestId: "r3", sessionId: "m-c-r3" },
      { requestId: "r2", sessionId: "m-c-r2" },
    ]);
  });

  it.each([
    ["a project not offered", request("r1", "/outra"), () => Promise.resolve("m"), projectGoneText],
    [
      "a failed open",
      request("r1"),
      () => Promise.reject(new Error("A sessão demorou a abrir.")),
      "A sessão demorou a abrir.",
    ],
    ["a failure without a text", request("r1"), () => Promise.reject(new Error("")), openFailedText],
    ["a failure of 301 characters", request("r1"), () => Promise.reject(new Error("x".repeat(301))), "x".repeat(300)],
    [
      "a request without a client session id",
      { id: "r1", projectId: "/p" },
      () => Promise.resolve("m"),
      openFailedText,
    ],
  ])("answers an error for %s", async (_, asked, open, error) => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    listed = [asked, { projectId: "/p" }];
    await presence.poll(projects, open);
    expect(replies()).toEqual([{ requestId: "r1", error }]);
    expect(presence.online).toBe(true);
  });

  it("hands the workspace the request as it needs it", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const seen: SessionOpenRequest[] = [];
    listed = [{ id: "r1", projectId: "/p", clientSessionId: "c1", resume: true, extra: 1 }];
    await presence.poll(projects, (req) => {
      seen.push(req);
      return Promise.resolve("m");
    });
    expect(seen).toEqual([{ id: "r1", projectId: "/p", clientSessionId: "c1", resume: true }]);
  });

  it("drops the oldest kept reply after the 500th", async () => {
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const { open, opened } = opener();
    listed = Array.from({ length: keptReplies + 1 }, (_, i) => request(`r${i}`));
    await presence.poll(projects, open);
    listed = [request("r0"), request(`r${keptReplies}`)];
    await presence.poll(projects, open);
    expect(opened.map(([id]) => id).slice(keptReplies + 1)).toEqual(["r0"]);
  });

  it("percent-encodes the computer's id in the reply's path", async () => {
    computerId = "pc/1?x#y z";
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    listed = [request("r1")];
    await presence.poll(projects, opener().open);
    expect(service.sent("PATCH").map((call) => call.path)).toEqual(["/api/code/computers/pc%2F1%3Fx%23y%20z"]);
  });
});

describe("the network gone for 10 minutes", () => {
  it("keeps the reply of a request opened just before, and sends it once the network is back, opening nothing twice", async () => {
    vi.useFakeTimers();
    const presence = new ComputerPresence(serviceUrl, "tok", identity);
    const { open, opened } = opener();
    listed = [request("r1")];
    // The reply's delivery is the first request lost.
    const answer = service.answer;
    service.answer = (call) => {
      if (call.method === "PATCH") service.gone = true;
      return service.gone ? Promise.reject(new TypeError("Load failed")) : answer(call);
    };
    const states: boolean[] = [];
    const timer = setInterval(() => {
      void presence.poll(projects, open).then(() => states.push(presence.online));
    }, 4_000);
    await vi.advanceTimersByTimeAsync(600_000);
    expect([presence.online, presence.error]).toEqual([false, "Load failed"]);
    service.answer = answer;
    service.gone = false;
    await vi.advanceTimersByTimeAsync(8_000);
    clearInterval(timer);

    expect(opened).toEqual([["r1", "pc-1"]]);
    expect(new Set(states.slice(0, -2))).toEqual(new Set([false]));
    expect(states.slice(-2)).toEqual([true, true]);
    const delivered = service.sent("PATCH").slice(-2);
    expect(delivered.map((call) => call.body)).toEqual([
      { requestId: "r1", sessionId: "m-c-r1" },
      { requestId: "r1", sessionId: "m-c-r1" },
    ]);
  });
});
