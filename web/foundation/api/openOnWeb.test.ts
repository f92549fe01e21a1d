import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, type FakeBridge } from "../testing/fakeBridge";
import { recordingFetch } from "../testing/recordingFetch";
import { openOnWeb } from "./openOnWeb";

const server = "https://chat.example.test";
let bridge: FakeBridge | undefined;

afterEach(() => {
  bridge?.uninstall();
  vi.unstubAllGlobals();
});

function opened(): unknown[] {
  return (bridge?.calls ?? []).filter((call) => call.cmd === "plugin:opener|open_url").map((call) => call.args.url);
}

describe("openOnWeb", () => {
  it("asks for a code with the token only and opens the hand-off page", async () => {
    bridge = installFakeBridge({ "plugin:opener|open_url": () => null });
    const recorder = recordingFetch(() => Response.json({ code: "a b/c" }));
    vi.stubGlobal("fetch", recorder.fetch);
    await openOnWeb(server, "tok", "/settings?x=1&y=ç");
    const [request] = recorder.requests;
    expect(request).toMatchObject({ method: "POST", url: `${server}/api/auth/handoff`, body: undefined });
    expect([...request!.headers.keys()]).toEqual(["authorization"]);
    expect(request!.headers.get("authorization")).toBe("Bearer tok");
    expect(opened()).toEqual([`${server}/desktop-open?code=a%20b%2Fc&to=%2Fsettings%3Fx%3D1%26y%3D%C3%A7`]);
  });

  it.each<[string, () => Response | Promise<Response>]>([
    ["a 401, which signs nobody out", () => new Response(null, { status: 401 })],
    ["a 500", () => Response.json({ error: "x" }, { status: 500 })],
    ["a body that is not JSON", () => new Response("<html>", { status: 200 })],
    ["a code that is no text", () => Response.json({ code: 12 })],
    ["an empty code", () => Response.json({ code: "" })],
    ["an answer without a code", () => Response.json({})],
    ["a lost connection", () => Promise.reject(new TypeError("Failed to fetch"))],
  ])("opens the bare page after %s", async (_name, answer) => {
    bridge = installFakeBridge({ "plugin:opener|open_url": () => null });
    vi.stubGlobal("fetch", recordingFetch(answer).fetch);
    await openOnWeb(server, "tok", "/descarregar");
    expect(opened()).toEqual([`${server}/descarregar`]);
  });

  it("falls back to the bare page when the hand-off page cannot be opened", async () => {
    let first = true;
    bridge = installFakeBridge({
      "plugin:opener|open_url": () => {
        if (first) {
          first = false;
          throw "Not allowed to open url";
        }
        return null;
      },
    });
    vi.stubGlobal("fetch", recordingFetch(() => Response.json({ code: "k" })).fetch);
    await openOnWeb(server, "tok", "/x");
    expect(opened()).toEqual([`${server}/desktop-open?code=k&to=%2Fx`, `${server}/x`]);
  });

  it.each(["@evil.example/x", "//evil.example/x", "https://evil.example/x", "x"])(
    "opens no bare page for %j, which is not a path of the service",
    async (path) => {
      bridge = installFakeBridge({ "plugin:opener|open_url": () => null });
      vi.stubGlobal("fetch", recordingFetch(() => new Response(null, { status: 500 })).fetch);
      await openOnWeb(server, "tok", path);
      expect(opened()).toEqual([]);
    },
  );

  it("never rejects, even when nothing can be opened", async () => {
    bridge = installFakeBridge({
      "plugin:opener|open_url": () => {
        throw "falhou";
      },
    });
    vi.stubGlobal("fetch", recordingFetch(() => Promise.reject(new TypeError("x"))).fetch);
    await expect(openOnWeb(server, "tok", "/x")).resolves.toBeUndefined();
  });
});
