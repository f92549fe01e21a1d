// The stand-in itself: what the client and the browser tests rely on.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { after, before, beforeEach, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { STANDIN_TOKEN, startStandin } from "./server.mjs";

const auth = { authorization: `Bearer ${STANDIN_TOKEN}` };
let standin;

before(async () => {
  standin = await startStandin();
});
after(() => standin.close());
beforeEach(() => standin.reset());

function call(path, init = {}) {
  return fetch(standin.url + path, { ...init, headers: { ...auth, ...(init.headers ?? {}) } });
}

function postJson(path, body, method = "POST") {
  return call(path, { method, headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
}

async function readAll(response) {
  return Buffer.from(await response.arrayBuffer());
}

describe("the stand-in's surroundings", () => {
  it("listens on 127.0.0.1 only", () => {
    assert.match(standin.url, /^http:\/\/127\.0\.0\.1:\d+$/);
  });

  for (const origin of ["vadivari://localhost", "http://127.0.0.1:4173", "http://localhost:9"]) {
    it(`answers the preflight of ${origin} and exposes the headers the client reads`, async () => {
      const preflight = await fetch(`${standin.url}/api/chat`, {
        method: "OPTIONS",
        headers: {
          origin,
          "access-control-request-method": "POST",
          "access-control-request-headers": "authorization,content-type,x-vorn-client",
        },
      });
      assert.equal(preflight.status, 204);
      assert.equal(preflight.headers.get("access-control-allow-origin"), origin);
      assert.match(preflight.headers.get("access-control-allow-headers"), /authorization.*content-type.*x-vorn-client/);
      assert.match(preflight.headers.get("access-control-allow-methods"), /PATCH/);
      const answer = await call("/api/models", { headers: { origin } });
      assert.equal(answer.headers.get("access-control-allow-origin"), origin);
      assert.deepEqual(answer.headers.get("access-control-expose-headers").split(", "), [
        "x-conversation-id",
        "x-message-id",
        "x-audio-format",
        "x-sample-rate",
        "content-disposition",
        "retry-after",
      ]);
    });
  }

  for (const origin of ["https://evil.example", "http://127.0.0.1.evil.example", "null"]) {
    it(`gives ${origin} no CORS headers`, async () => {
      const answer = await call("/api/models", { headers: { origin } });
      assert.equal(answer.headers.get("access-control-allow-origin"), null);
    });
  }

  it("answers 401 without a known token, and after the device signs out", async () => {
    assert.equal((await fetch(`${standin.url}/api/models`)).status, 401);
    assert.equal((await call("/api/models", { headers: { authorization: "Bearer nope" } })).status, 401);
    assert.equal((await call("/api/auth/device/current", { method: "DELETE" })).status, 204);
    assert.equal((await call("/api/models")).status, 401);
  });

  it("logs each request with its path, headers and body, but not the control calls", async () => {
    await postJson("/api/feedback", { messageId: "m1", rating: "up" });
    await fetch(`${standin.url}/__standin/log`);
    assert.equal(standin.log.length, 1);
    const [entry] = standin.log;
    assert.equal(entry.method, "POST");
    assert.equal(entry.path, "/api/feedback");
    assert.equal(entry.headers.authorization, auth.authorization);
    assert.deepEqual(JSON.parse(entry.body), { messageId: "m1", rating: "up" });
    assert.equal(entry.status, 200);
  });

  it("keeps the query exactly as received", async () => {
    await call("/api/conversations?archived=true&search=a+b");
    assert.equal(standin.log[0].path, "/api/conversations?archived=true&search=a+b");
  });

  it("answers an unknown path and a wrong method with a JSON error", async () => {
    const unknown = await call("/api/nada");
    assert.equal(unknown.status, 404);
    assert.deepEqual(await unknown.json(), { error: "Caminho desconhecido." });
    assert.equal((await call("/api/models", { method: "DELETE" })).status, 405);
    assert.equal(
      (await call("/api/feedback", { method: "POST", headers: { "content-type": "application/json" }, body: "{" }))
        .status,
      400,
    );
  });
});

describe("fault switches", () => {
  for (const [name, spec, check] of [
    [
      "a JSON error object",
      { status: 400, body: { error: { message: "", code: "export_too_large" } } },
      (text) => assert.equal(JSON.parse(text).error.code, "export_too_large"),
    ],
    [
      "an HTML page",
      { status: 503, bodyText: "<html>em baixo</html>" },
      (text) => assert.equal(text, "<html>em baixo</html>"),
    ],
    ["no body", { status: 404 }, (text) => assert.equal(text, "")],
    ["an array", { status: 429, body: [], headers: { "retry-after": "3" } }, (text) => assert.equal(text, "[]")],
  ]) {
    it(`answers with ${name}`, async () => {
      standin.faults.add({ path: "/api/models", ...spec });
      const answer = await call("/api/models", { headers: { origin: "vadivari://localhost" } });
      assert.equal(answer.status, spec.status);
      assert.equal(answer.headers.get("access-control-allow-origin"), "vadivari://localhost");
      if (spec.headers) assert.equal(answer.headers.get("retry-after"), "3");
      check(await answer.text());
    });
  }

  it("matches the method and a path prefix, for the given number of times", async () => {
    standin.faults.add({ method: "GET", path: "/api/work/*", status: 500, times: 2 });
    assert.equal((await call("/api/work/tasks")).status, 500);
    assert.equal((await postJson("/api/work/tasks", { goal: "x" })).status, 200);
    assert.equal((await call("/api/work/conectores")).status, 500);
    assert.equal((await call("/api/work/tasks")).status, 200);
  });

  it("can be set over HTTP, and refuses a bad switch", async () => {
    const set = await fetch(`${standin.url}/__standin/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ path: "/api/me", status: 418 }),
    });
    assert.equal(set.status, 200);
    assert.equal((await call("/api/me")).status, 418);
    const bad = await fetch(`${standin.url}/__standin/faults`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ path: "api" }),
    });
    assert.equal(bad.status, 400);
    await fetch(`${standin.url}/__standin/faults`, { method: "DELETE" });
    assert.equal((await call("/api/me")).status, 200);
  });

  it("delays an answer and still gives the real one", async () => {
    standin.faults.add({ path: "/api/models", delayMs: 50 });
    const answer = await call("/api/models");
    assert.equal(answer.status, 200);
    assert.ok(Array.isArray((await answer.json()).models));
  });

  it("cuts a stream after some events, without its end", async () => {
    standin.faults.add({ path: "/api/chat", cutAfterEvents: 2 });
    const answer = await postJson("/api/chat", { content: [{ type: "text", text: "Olá" }] });
    assert.equal(answer.status, 200);
    await assert.rejects(answer.text());
  });

  it("cuts a stream in the middle of a UTF-8 sequence", async () => {
    // The first event is {"type":"status","text":"A pensar…"}: the ellipsis is three bytes.
    const first = Buffer.from('data: {"type":"status","text":"A pensar…"}\n\n');
    const cut = first.indexOf(Buffer.from("…")) + 1;
    standin.faults.add({ path: "/api/chat", cutAfterBytes: cut });
    const answer = await postJson("/api/chat", { content: [{ type: "text", text: "Olá" }] });
    const reader = answer.body.getReader();
    const received = [];
    for (;;) {
      try {
        const { done, value } = await reader.read();
        if (done) break;
        received.push(value);
      } catch {
        break;
      }
    }
    assert.deepEqual(Buffer.concat(received), first.subarray(0, cut));
  });
});

describe("chat replies", () => {
  it("names the conversation and the reply in the headers and resumes from a cursor", async () => {
    const answer = await postJson("/api/chat", { content: [{ type: "text", text: "Olá" }] });
    const conversationId = answer.headers.get("x-conversation-id");
    const messageId = answer.headers.get("x-message-id");
    const events = (await answer.text())
      .split("\n\n")
      .filter(Boolean)
      .map((frame) => JSON.parse(frame.slice(6)));
    const text = events
      .filter((event) => event.type === "delta")
      .map((event) => event.text)
      .join("");
    assert.equal(events.at(-1).type, "done");
    const resumed = await call(`/api/chat/${messageId}/stream?cursor=5`);
    const rest = (await resumed.text())
      .split("\n\n")
      .filter(Boolean)
      .map((frame) => JSON.parse(frame.slice(6)));
    assert.equal(
      rest
        .filter((event) => event.type === "delta")
        .map((event) => event.text)
        .join(""),
      text.slice(5),
    );
    const thread = await (await call(`/api/conversations/${conversationId}`)).json();
    assert.deepEqual(
      thread.messages.map((message) => message.role),
      ["user", "assistant"],
    );
    assert.equal(thread.messages[1].text, text);
  });

  it("regenerates a reply as a sibling and switches branches", async () => {
    const seeded = [...standin.store.conversations.values()][0];
    const [, reply] = (await (await call(`/api/conversations/${seeded.id}`)).json()).messages;
    await (
      await postJson("/api/chat", {
        content: [{ type: "text", text: "" }],
        regenerateOf: reply.id,
        conversationId: seeded.id,
      })
    ).text();
    const now = (await (await call(`/api/conversations/${seeded.id}`)).json()).messages;
    assert.equal(now[1].siblingCount, 2);
    assert.equal(now[1].siblingIndex, 1);
    const back = await (await postJson(`/api/conversations/${seeded.id}/leaf`, { messageId: reply.id })).json();
    assert.equal(back.messages[1].id, reply.id);
  });

  it("keeps an uploaded file and gives it back", async () => {
    const form = new FormData();
    form.append("file", new Blob(["%PDF-1.4"], { type: "application/pdf" }), "a.pdf");
    const { attachment } = await (await call("/api/files/upload", { method: "POST", body: form })).json();
    assert.equal(attachment.fileName, "a.pdf");
    assert.equal(attachment.documentId, `doc-${attachment.id}`);
    assert.equal((await readAll(await call(`/api/files/${attachment.id}`))).toString(), "%PDF-1.4");
  });
});

describe("tasks run by the service", () => {
  it("streams a task's events and ends the stream when the decision finishes it", async () => {
    const created = await (
      await postJson("/api/work/tasks", { goal: "Marcar", url: "https://exemplo.pt", requestId: "r1", chat: true })
    ).json();
    assert.equal(created.status, "approval");
    const stream = await call(`/api/work/sessions/${created.sessionId}/events?after=1`, {
      headers: { accept: "text/event-stream" },
    });
    const text = stream.text();
    await postJson(`/api/work/tasks/${created.id}`, { action: "approve", ticket: created.pending.id, sempre: true });
    const events = (await text)
      .split("\n\n")
      .filter(Boolean)
      .map((frame) => JSON.parse(frame.slice(6)));
    assert.deepEqual(
      events.map((event) => event.seq),
      events.map((_event, index) => index + 2),
    );
    assert.equal(events.at(-1).estado, "done");
    const prefs = await (await call("/api/work/preferences")).json();
    assert.deepEqual(prefs.sites, [{ origem: "https://exemplo.pt" }]);
    const { ficheiros } = await (await call(`/api/work/sessions/${created.sessionId}/files`)).json();
    assert.equal((await readAll(await call(ficheiros[0].url))).toString(), "O formulário foi enviado.");
  });

  it("refuses a used ticket and an unknown action", async () => {
    const created = await (await postJson("/api/work/tasks", { goal: "x" })).json();
    assert.equal((await postJson(`/api/work/tasks/${created.id}`, { action: "approve", ticket: "p0" })).status, 409);
    assert.equal((await postJson(`/api/work/tasks/${created.id}`, { action: "voar" })).status, 400);
    assert.equal((await postJson(`/api/work/tasks/${created.id}`, { action: "stop" })).status, 200);
    assert.equal((await postJson(`/api/work/tasks/${created.id}`, { action: "stop" })).status, 409);
  });

  it("answers 404 for a task, a replay or a processor it does not know", async () => {
    assert.equal((await call("/api/work/tasks/t999")).status, 404);
    const created = await (await postJson("/api/work/tasks", { goal: "x" })).json();
    assert.equal((await call(`/api/work/tasks/${created.id}/replay`)).status, 404);
    assert.equal((await call("/api/work/processor?brand=nenhuma")).status, 404);
  });
});

describe("the desktop update feed", () => {
  const release = {
    version: "0.6.0",
    notes: "Correções",
    platform: "linux-x86_64",
    file: "vadivari-0.6.0",
    package: Buffer.from("#!/bin/sh\n").toString("base64"),
    signature: Buffer.from("untrusted comment: x\n").toString("base64"),
  };

  it("offers nothing until a release is published, then its manifest and package without a token", async () => {
    assert.equal((await fetch(`${standin.url}/descargas/desktop/latest.json`)).status, 204);
    assert.equal((await postJson("/__standin/release", release)).status, 204);
    const manifest = await (await fetch(`${standin.url}/descargas/desktop/latest.json`)).json();
    assert.equal(manifest.version, "0.6.0");
    assert.equal(manifest.notes, "Correções");
    assert.deepEqual(manifest.platforms, {
      "linux-x86_64": { url: `${standin.url}/descargas/desktop/vadivari-0.6.0`, signature: release.signature },
    });
    const bytes = await readAll(await fetch(manifest.platforms["linux-x86_64"].url));
    assert.equal(bytes.toString(), "#!/bin/sh\n");
    assert.equal((await fetch(`${standin.url}/descargas/desktop/outro`)).status, 404);
    assert.equal((await call("/__standin/release", { method: "DELETE" })).status, 204);
    assert.equal((await fetch(`${standin.url}/descargas/desktop/latest.json`)).status, 204);
  });

  it("holds a download part-way, with or without its length, until the hold is lifted", async () => {
    const bytes = Buffer.from("#!/bin/sh\n# 0123456789\n");
    await postJson("/__standin/release", { ...release, package: bytes.toString("base64") });
    for (const announceLength of [true, false]) {
      assert.equal((await postJson("/__standin/release/hold", { afterBytes: 4, announceLength })).status, 204);
      const response = await fetch(`${standin.url}/descargas/desktop/vadivari-0.6.0`);
      assert.equal(response.headers.get("content-length"), announceLength ? String(bytes.length) : null);
      const reader = response.body.getReader();
      const first = await reader.read();
      assert.deepEqual(Buffer.from(first.value), bytes.subarray(0, 4));
      assert.equal((await call("/__standin/release/hold", { method: "DELETE" })).status, 204);
      const rest = [];
      for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) rest.push(chunk.value);
      assert.deepEqual(Buffer.concat([first.value, ...rest]), bytes);
    }
  });

  it("breaks a held download off when the hold is lifted with a cut", async () => {
    await postJson("/__standin/release", {
      ...release,
      package: Buffer.from("#!/bin/sh\n# 0123456789\n").toString("base64"),
    });
    await postJson("/__standin/release/hold", { afterBytes: 4 });
    const reader = (await fetch(`${standin.url}/descargas/desktop/vadivari-0.6.0`)).body.getReader();
    assert.equal((await reader.read()).value.length, 4);
    assert.equal((await call("/__standin/release/hold?cut=1", { method: "DELETE" })).status, 204);
    await assert.rejects(async () => {
      while (!(await reader.read()).done);
    });
  });

  it("refuses a hold without a byte count", async () => {
    for (const hold of [{}, { afterBytes: -1 }, { afterBytes: 1.5 }, { afterBytes: 2, announceLength: "sim" }]) {
      assert.equal((await postJson("/__standin/release/hold", hold)).status, 400);
    }
  });

  for (const [name, change] of [
    ["a missing signature", { signature: undefined }],
    ["a package name with a slash", { file: "../x" }],
    ["the manifest's own name", { file: "latest.json" }],
    ["a platform that is not os-arch", { platform: "linux" }],
  ]) {
    it(`refuses ${name}`, async () => {
      assert.equal((await postJson("/__standin/release", { ...release, ...change })).status, 400);
      assert.equal((await fetch(`${standin.url}/descargas/desktop/latest.json`)).status, 204);
    });
  }
});

describe("the command line", () => {
  const script = fileURLToPath(new URL("./server.mjs", import.meta.url));

  it("serves until its lifetime ends and then exits with 0", async () => {
    const child = spawn(process.execPath, [script, "--port", "0", "--lifetime", "1"], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    child.stdout.on("data", (chunk) => (out += chunk));
    const code = await new Promise((resolve) => child.on("exit", resolve));
    assert.equal(code, 0);
    assert.match(out, /Stand-in service at http:\/\/127\.0\.0\.1:\d+/);
  });

  it("refuses an unknown option with code 2", async () => {
    const child = spawn(process.execPath, [script, "--porta", "1"], { stdio: ["ignore", "ignore", "pipe"] });
    let err = "";
    child.stderr.on("data", (chunk) => (err += chunk));
    const code = await new Promise((resolve) => child.on("exit", resolve));
    assert.equal(code, 2);
    assert.match(err, /Unknown option: --porta/);
  });
});
