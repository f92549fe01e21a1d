import { afterEach, describe, expect, it, vi } from "vitest";
import { recordingFetch } from "../../foundation/testing";
import { saveCodeSession } from "../codeSessions";
import { uploadKeptSessions } from "./archiveSessions";

const target = { serverUrl: "http://servico.test", token: "tok", account: "ana@x.pt", computerId: "pc/1" };
const sessions = [
  { id: "s1", cwd: "/p/a", title: "Primeira" },
  { id: "s2", cwd: "/p/b", title: "Segunda" },
];

afterEach(() => {
  localStorage.clear();
  vi.unstubAllGlobals();
});

describe("uploadKeptSessions", () => {
  it("sends each kept session as an archived one with only the user's and the model's texts", async () => {
    saveCodeSession(
      "ana@x.pt/s1",
      [],
      [
        { role: "user", content: "x".repeat(20_001) },
        { role: "assistant", content: "", toolCalls: [{ id: "c1", name: "bash", args: {} }] },
        { role: "tool", toolCallId: "c1", content: "saída" },
        { role: "assistant", content: "Feito." },
      ],
    );
    const recorder = recordingFetch();
    vi.stubGlobal("fetch", recorder.fetch);
    const uploaded = new Set<string>();

    expect(await uploadKeptSessions(target, sessions, uploaded, () => true)).toBeNull();

    expect(recorder.requests.map((request) => `${request.method} ${request.url}`)).toEqual([
      "POST http://servico.test/api/code/sessions",
      "POST http://servico.test/api/code/sessions",
    ]);
    const [first] = recorder.requests;
    expect(first?.headers.get("authorization")).toBe("Bearer tok");
    expect(first?.headers.get("content-type")).toBe("application/json");
    expect(JSON.parse(first?.body as string)).toEqual({
      computerId: "pc/1",
      clientSessionId: "s1",
      cwd: "/p/a",
      title: "Primeira",
      model: "Vorn Orvan 1",
      archived: true,
      history: [
        { role: "user", text: "x".repeat(20_000) },
        { role: "assistant", text: "" },
        { role: "assistant", text: "Feito." },
      ],
    });
    expect(JSON.parse(recorder.requests[1]?.body as string)).toMatchObject({ clientSessionId: "s2", history: [] });
    expect([...uploaded]).toEqual(["s1", "s2"]);

    // Already uploaded in this run of the program: nothing is sent again.
    await uploadKeptSessions(target, sessions, uploaded, () => true);
    expect(recorder.requests).toHaveLength(2);
  });

  it.each([
    [
      "a refusal",
      () => Promise.resolve(new Response("", { status: 500 })),
      "Não foi possível sincronizar todo o histórico. As sessões continuam guardadas neste computador.",
    ],
    ["a network failure", () => Promise.reject(new TypeError("Load failed")), "Load failed"],
    ["a failure without text", () => Promise.reject(new Error("")), "Não foi possível sincronizar o histórico."],
  ])("stops at %s and leaves the rest for the next run", async (_, answer, text) => {
    const recorder = recordingFetch(answer);
    vi.stubGlobal("fetch", recorder.fetch);
    const uploaded = new Set<string>();
    expect(await uploadKeptSessions(target, sessions, uploaded, () => true)).toBe(text);
    expect(recorder.requests).toHaveLength(1);
    expect(uploaded.size).toBe(0);
  });

  it("stops quietly when the run is no longer wanted", async () => {
    let wanted = true;
    const recorder = recordingFetch(() => {
      wanted = false;
      return Response.json({});
    });
    vi.stubGlobal("fetch", recorder.fetch);
    const uploaded = new Set<string>();
    expect(await uploadKeptSessions(target, sessions, uploaded, () => wanted)).toBeNull();
    expect(recorder.requests).toHaveLength(1);
    // What did go through counts as sent.
    expect([...uploaded]).toEqual(["s1"]);
  });
});
