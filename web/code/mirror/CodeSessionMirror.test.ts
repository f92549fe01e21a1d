import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MirrorEvent, MirrorReceipts, MirrorUpdate, RemoteCommand } from "../screen/codeMirror";
import { CodeSessionMirror, onlineForMs } from "./CodeSessionMirror";
import { fakeCodeService, held, serviceUrl, type FakeCodeService, type ServiceCall } from "./testing/fakeCodeService";

const sessions = "/api/code/sessions";

interface Script {
  id: string;
  resumed: boolean;
  commands: RemoteCommand[];
  /** Status answered for matching calls instead of the normal answer. */
  fail?: (call: ServiceCall) => number | undefined;
}

let service: FakeCodeService;
let script: Script;

function useService(id = "s1", resumed = false) {
  script = { id, resumed, commands: [] };
  service = fakeCodeService((call) => {
    const status = script.fail?.(call);
    if (status !== undefined) return new Response(null, { status });
    if (call.method === "POST" && call.path === sessions)
      return Response.json({ id: script.id, resumed: script.resumed });
    if (call.method === "GET") return Response.json({ commands: script.commands });
    return new Response(null, { status: 204 });
  });
}

const delivered = () =>
  service.sent("POST", `${sessions}/`).map((call) => call.body as MirrorUpdate & { updateId: string });
const registrations = () => service.sent("POST").filter((call) => call.path === sessions);
const texts = (update: MirrorUpdate | undefined) => update?.events?.map((event) => event.text);
const user = (text: string): MirrorEvent => ({ role: "user", text });

function memoryReceipts(initial: string[] = []): MirrorReceipts & { saved: string[][] } {
  const saved: string[][] = [];
  return { saved, load: () => initial, save: (ids) => saved.push(ids) };
}

beforeEach(() => useService());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("start and registration", () => {
  it("registers with the session's fields and sends the history in batches of 50 after a snapshot", async () => {
    const history: Array<{ role: "user" | "assistant"; text: string }> = Array.from({ length: 120 }, (_, i) => ({
      role: "user",
      text: `m${i}`,
    }));
    history[0] = { role: "assistant", text: "x".repeat(20_001) };
    const mirror = new CodeSessionMirror(serviceUrl, "tok", memoryReceipts());
    await mirror.start("/p", "Vorn Orvan 1", { computerId: "pc", clientSessionId: "c1", title: "proj" }, history);

    const [registration] = registrations();
    expect(registration?.body).toEqual({
      cwd: "/p",
      model: "Vorn Orvan 1",
      computerId: "pc",
      clientSessionId: "c1",
      title: "proj",
    });
    const updates = delivered();
    expect(updates.map((update) => update.events?.length ?? 0)).toEqual([0, 50, 50, 20, 0]);
    expect(updates[1]?.events?.[0]?.text).toHaveLength(20_000);
    expect(updates[4]).toMatchObject({ status: "idle", pending: null });
    expect(new Set(updates.map((update) => update.updateId)).size).toBe(5);
    expect(mirror.id).toBe("s1");
    expect(mirror.online).toBe(true);
    for (const call of service.calls) {
      expect([call.headers.get("authorization"), call.headers.get("content-type")]).toEqual([
        "Bearer tok",
        "application/json",
      ]);
    }
  });

  it("sends nothing of the past to a service that resumed the session", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {}, [{ role: "user", text: "antes" }]);
    expect(delivered()).toEqual([expect.objectContaining({ status: "idle", pending: null })]);
    expect(registrations()[0]?.body).toEqual({ cwd: "/p", model: "m" });
  });

  it("registers with the latest model pushed, and joins a registration under way", async () => {
    const answer = held<Response>();
    service.answer = (call) => (call.path === sessions ? answer.promise : new Response(null, { status: 204 }));
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    mirror.push({ model: "Vorn Zell 2" });
    const started = mirror.start("/p", "Vorn Orvan 1", {});
    void mirror.connect();
    void mirror.flush();
    answer.resolve(Response.json({ id: "s1", resumed: true }));
    await started;
    expect(registrations().map((call) => call.body)).toEqual([{ cwd: "/p", model: "Vorn Zell 2" }]);
  });

  it("deletes a session whose registration is answered after the end, and sends nothing more", async () => {
    const answer = held<Response>();
    service.answer = (call) => (call.path === sessions ? answer.promise : new Response(null, { status: 204 }));
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    const started = mirror.start("/p", "m", {});
    mirror.end();
    answer.resolve(Response.json({ id: "late", resumed: false }));
    await started;
    mirror.push({ status: "thinking" });
    await mirror.flush();
    expect(await mirror.poll()).toEqual([]);
    expect(service.calls.map((call) => `${call.method} ${call.path}`)).toEqual([
      `POST ${sessions}`,
      `DELETE ${sessions}/late`,
    ]);
    expect(mirror.id).toBeNull();
  });

  it("stays unregistered while registration fails and sends everything queued once it succeeds", async () => {
    script.fail = (call) => (call.path === sessions ? 503 : undefined);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    mirror.push({ status: "thinking", events: [user("olá")] });
    await mirror.flush();
    expect([mirror.id, delivered().length]).toEqual([null, 0]);

    script.resumed = true;
    script.fail = undefined;
    await mirror.flush();
    expect(delivered().map((update) => update.status)).toEqual(["idle", "thinking"]);
  });
});

describe("pushes", () => {
  it.each([
    // summary length, detail length, asked for local review → sent summary, sent detail, local review
    [501, undefined, undefined, 500, undefined, true],
    [500, 4_000, undefined, 500, 4_000, undefined],
    [10, 4_001, false, 10, 4_000, true],
    [10, 4_000, true, 10, 4_000, true],
  ])(
    "bounds a pending approval (summary %i, detail %s, asked %s)",
    async (summaryChars, detailChars, asked, sentSummary, sentDetail, localReview) => {
      useService("s1", true);
      const mirror = new CodeSessionMirror(serviceUrl, "tok");
      await mirror.start("/p", "m", {});
      mirror.push({
        status: "awaiting-approval",
        pending: {
          id: "ap_1",
          kind: "bash",
          summary: "s".repeat(summaryChars),
          ...(detailChars !== undefined ? { detail: "d".repeat(detailChars) } : {}),
          ...(asked !== undefined ? { requiresLocalReview: asked } : {}),
        },
      });
      await mirror.flush();
      const pending = delivered().at(-1)?.pending;
      expect(pending?.summary).toHaveLength(sentSummary);
      expect(pending?.detail?.length).toBe(sentDetail);
      expect(pending?.requiresLocalReview).toBe(localReview);
    },
  );

  it("delivers one update at a time, oldest first, each under its own id", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    const first = held<Response>();
    let inFlight = 0;
    let most = 0;
    service.answer = async (call) => {
      inFlight += 1;
      most = Math.max(most, inFlight);
      const answer = texts(call.body as MirrorUpdate)?.[0] === "a" ? await first.promise : new Response(null);
      inFlight -= 1;
      return answer;
    };
    mirror.push({ events: [user("a")] });
    mirror.push({ events: [user("b")] });
    mirror.push({ events: [user("c")] });
    first.resolve(new Response(null));
    await mirror.flush();
    expect(delivered().slice(1).map(texts)).toEqual([["a"], ["b"], ["c"]]);
    expect(most).toBe(1);
  });

  it("keeps a refused or lost update first in the queue and sends it again under the same id", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    script.fail = () => 500;
    mirror.push({ events: [user("a")] });
    mirror.push({ events: [user("b")] });
    await mirror.flush();
    service.gone = true;
    await mirror.flush();
    service.gone = false;
    script.fail = undefined;
    await mirror.flush();
    const sent = delivered().slice(1);
    expect(sent.map(texts)).toEqual([["a"], ["a"], ["a"], ["b"]]);
    expect(new Set(sent.slice(0, 3).map((update) => update.updateId)).size).toBe(1);
  });

  it("collapses more than 100 undelivered updates into one snapshot with the last 50 events", async () => {
    script.fail = (call) => (call.path === sessions ? 503 : undefined);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    mirror.push({ title: "primeiro", effort: "low" });
    for (let i = 0; i < 99; i++) mirror.push({ events: [user(`e${i}`)], ...(i === 98 ? { effort: "high" } : {}) });
    await mirror.flush();
    script.resumed = true;
    script.fail = undefined;
    await mirror.flush();

    const [snapshot, ...rest] = delivered();
    expect(rest).toEqual([]);
    expect(snapshot).toMatchObject({ status: "idle", pending: null, title: "primeiro", effort: "high" });
    expect(texts(snapshot)).toEqual(Array.from({ length: 50 }, (_, i) => `e${i + 49}`));
  });

  it("still sends the snapshot of a queue collapsed while an update was on its way", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    const first = held<Response>();
    const sending = held<undefined>();
    service.answer = (call) => {
      if (texts(call.body as MirrorUpdate)?.[0] !== "a") return new Response(null);
      sending.resolve(undefined);
      return first.promise;
    };
    mirror.push({ events: [user("a")] });
    await sending.promise;
    for (let i = 0; i < 101; i++) mirror.push({ events: [user(`e${i}`)] });
    first.resolve(new Response(null));
    await mirror.flush();
    // "a" and e0..e99 went over the bound: one snapshot with e50..e99, then e100.
    const ends = delivered()
      .slice(-2)
      .map((update) => [texts(update)?.length, texts(update)?.at(-1)]);
    expect(ends).toEqual([
      [50, "e99"],
      [1, "e100"],
    ]);
  });

  it("registers again after a 404 and resends the snapshot and the recent history to a service that forgot", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {}, [{ role: "user", text: "antes" }]);
    mirror.push({ status: "thinking", events: [user("agora")] });
    await mirror.flush();
    script.fail = (call) => (call.path === `${sessions}/s1/events` ? 404 : undefined);
    mirror.push({ status: "done" });
    await mirror.flush();
    expect(mirror.id).toBeNull();

    script.id = "s2";
    script.resumed = false;
    script.fail = undefined;
    await mirror.flush();
    const again = service.sent("POST", `${sessions}/s2/events`).map((call) => call.body as MirrorUpdate);
    expect(again).toEqual([
      expect.objectContaining({ status: "done", pending: null }),
      expect.objectContaining({ events: [user("antes"), user("agora")] }),
    ]);
    expect(registrations()).toHaveLength(2);
  });
});

describe("commands", () => {
  const stop: RemoteCommand = { id: "k1", kind: "stop" };
  const message: RemoteCommand = { id: "k2", kind: "message", text: "olá" };

  it("answers new commands, acknowledges them once handled, and never hands a handled one again", async () => {
    useService("s1", true);
    const receipts = memoryReceipts();
    const mirror = new CodeSessionMirror(serviceUrl, "tok", receipts);
    await mirror.start("/p", "m", {});
    script.commands = [stop, message];
    expect(await mirror.poll()).toEqual([stop, message]);
    mirror.handled("k1");
    expect(await mirror.poll()).toEqual([message]);
    expect(service.sent("PATCH").map((call) => call.body)).toEqual([{ ids: ["k1"] }]);
    expect(receipts.saved).toEqual([["k1"]]);
  });

  it("acknowledges again, without handing it on, a command handled before a restart", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok", memoryReceipts(["k1"]));
    await mirror.start("/p", "m", {});
    script.commands = [stop, message];
    expect(await mirror.poll()).toEqual([message]);
    await mirror.poll();
    expect(service.sent("PATCH").map((call) => call.body)).toEqual([{ ids: ["k1"] }]);
  });

  it("keeps the last 1,000 handled ids and acknowledges at most 100 at a time", async () => {
    useService("s1", true);
    const receipts = memoryReceipts();
    const mirror = new CodeSessionMirror(serviceUrl, "tok", receipts);
    await mirror.start("/p", "m", {});
    for (let i = 0; i < 1_001; i++) mirror.handled(`c${i}`);
    const kept = receipts.saved.at(-1) ?? [];
    expect([kept.length, kept[0], kept.at(-1)]).toEqual([1_000, "c1", "c1000"]);
    await mirror.poll();
    await mirror.poll();
    const sent = service.sent("PATCH").map((call) => (call.body as { ids: string[] }).ids);
    expect(sent.map((ids) => ids.length)).toEqual([100, 100]);
    expect(sent[1]?.[0]).toBe("c100");
  });

  it("keeps a handled id when the receipts cannot be saved, and does not throw", async () => {
    useService("s1", true);
    const receipts: MirrorReceipts = {
      load: () => {
        throw new Error("ilegível");
      },
      save: () => {
        throw new Error("cheio");
      },
    };
    const mirror = new CodeSessionMirror(serviceUrl, "tok", receipts);
    await mirror.start("/p", "m", {});
    expect(() => mirror.handled("k1")).not.toThrow();
    script.commands = [stop];
    expect(await mirror.poll()).toEqual([]);
    expect(service.sent("PATCH").map((call) => call.body)).toEqual([{ ids: ["k1"] }]);
  });

  it.each([
    ["the list refused", "GET", 500, "s1"],
    ["the list gone", "GET", 404, null],
    ["the acknowledgement gone", "PATCH", 404, null],
  ])("answers an empty list when %s", async (_, method, status, idAfter) => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    mirror.handled("k0");
    script.commands = [stop];
    script.fail = (call) => (call.method === method ? status : undefined);
    expect(await mirror.poll()).toEqual([]);
    expect(mirror.id).toBe(idAfter);
  });

  it("answers an empty list, without throwing, while the network is gone or the answer is not JSON", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    service.gone = true;
    expect(await mirror.poll()).toEqual([]);
    service.gone = false;
    service.answer = () => new Response("<html>", { status: 200 });
    expect(await mirror.poll()).toEqual([]);
  });
});

describe("online", () => {
  it("turns false 15 s after the last answered request though the session id is held", async () => {
    vi.useFakeTimers();
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    service.gone = true;
    await vi.advanceTimersByTimeAsync(onlineForMs - 1);
    expect(mirror.online).toBe(true);
    await mirror.poll();
    await vi.advanceTimersByTimeAsync(1);
    expect([mirror.id, mirror.online]).toEqual(["s1", false]);
    service.gone = false;
    await mirror.poll();
    expect(mirror.online).toBe(true);
  });
});

describe("end", () => {
  it("deletes the session and sends nothing more", async () => {
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    mirror.end();
    mirror.push({ status: "done" });
    await mirror.flush();
    expect(await mirror.poll()).toEqual([]);
    expect(service.calls.slice(-1).map((call) => `${call.method} ${call.path}`)).toEqual([`DELETE ${sessions}/s1`]);
    expect(mirror.online).toBe(false);
  });
});

describe("paths", () => {
  it("percent-encodes the session id in every path", async () => {
    const id = "a/b?c#d e";
    const encoded = "a%2Fb%3Fc%23d%20e";
    useService(id, true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok");
    await mirror.start("/p", "m", {});
    mirror.handled("k1");
    await mirror.poll();
    mirror.end();
    expect(service.calls.slice(1).map((call) => `${call.method} ${call.path}`)).toEqual([
      `POST ${sessions}/${encoded}/events`,
      `PATCH ${sessions}/${encoded}/commands`,
      `GET ${sessions}/${encoded}/commands?delivery=acknowledged`,
      `DELETE ${sessions}/${encoded}`,
    ]);
  });
});

describe("the network gone for 10 minutes", () => {
  it("loses nothing of what was pushed or handled while polled every 1.5 s as the screen does", async () => {
    vi.useFakeTimers();
    useService("s1", true);
    const mirror = new CodeSessionMirror(serviceUrl, "tok", memoryReceipts());
    await mirror.start("/p", "m", {});
    script.commands = [{ id: "k1", kind: "stop" }];
    const handed: string[] = [];
    let polling = false;
    const timer = setInterval(() => {
      if (polling) return;
      polling = true;
      void mirror.poll().then((commands) => {
        for (const command of commands) {
          handed.push(command.id);
          mirror.handled(command.id);
        }
        polling = false;
      });
    }, 1_500);

    await vi.advanceTimersByTimeAsync(1_500);
    service.gone = true;
    for (let i = 0; i < 40; i++) {
      mirror.push({ events: [user(`offline ${i}`)] });
      await vi.advanceTimersByTimeAsync(15_000);
    }
    expect(mirror.online).toBe(false);
    service.gone = false;
    script.commands = [];
    const backAt = service.calls.length;
    await vi.advanceTimersByTimeAsync(6_000);
    clearInterval(timer);

    expect(handed).toEqual(["k1"]);
    const acknowledged = service.calls.slice(backAt).filter((call) => call.method === "PATCH");
    expect(acknowledged.map((call) => call.body)).toEqual([{ ids: ["k1"] }]);
    const sent = new Set(delivered().flatMap((update) => texts(update) ?? []));
    expect(Array.from({ length: 40 }, (_, i) => sent.has(`offline ${i}`))).not.toContain(false);
    expect(registrations()).toHaveLength(1);
  });
});
