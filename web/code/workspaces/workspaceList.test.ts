import { afterEach, describe, expect, it } from "vitest";
import { codeSessionPrefix, loadCodeSession } from "../codeSessions";
import { recentProjectsKey, type RecentProject } from "../recentProjects";
import { computerClientId, firstWorkspaces, presenceProjects, readWorkspaces, workspacesPrefix } from "./workspaceList";

const email = "ana@x.pt";
const listKey = workspacesPrefix + email;

afterEach(() => {
  localStorage.clear();
});

const entry = (n: number) => ({ id: `s${String(n)}`, cwd: `/p/${String(n)}`, title: `t${String(n)}`, at: n });

describe("readWorkspaces", () => {
  it.each([
    ["a corrupt value", "{nope", []],
    ["a value that is not a list", JSON.stringify({ id: "s1", cwd: "/p" }), []],
    [
      "entries without a text id or folder",
      JSON.stringify([{ id: 1, cwd: "/a" }, { id: "s2" }, null, "s3", { id: "s4", cwd: "/b", title: 7 }]),
      [{ id: "s4", cwd: "/b", title: "/b" }],
    ],
  ])("reads %s as what it can keep", (_, stored, expected) => {
    localStorage.setItem(listKey, stored);
    expect(readWorkspaces(email)).toEqual(expected);
  });

  it("keeps the first 200 of 201 stored sessions", () => {
    localStorage.setItem(listKey, JSON.stringify(Array.from({ length: 201 }, (_, n) => entry(n))));
    const list = readWorkspaces(email);
    expect(list).toHaveLength(200);
    expect(list[0]?.id).toBe("s0");
    expect(list[199]?.id).toBe("s199");
  });
});

describe("firstWorkspaces", () => {
  const recents: RecentProject[] = [
    { path: "/p/full", name: "Cheio", at: 1 },
    { path: "/p/empty", name: "Vazio", at: 2 },
    { path: "/p/none", name: "Nada", at: 3 },
  ];
  const oldRecord = (messages: unknown[]) =>
    JSON.stringify({ items: [{ kind: "user", text: "olá" }], messages, at: 1234 });

  it("turns the per-folder sessions of earlier versions into sessions, skipping empty conversations", () => {
    localStorage.setItem(codeSessionPrefix + "/p/full", oldRecord([{ role: "user", content: "olá" }]));
    localStorage.setItem(codeSessionPrefix + "/p/empty", oldRecord([]));

    const list = firstWorkspaces(email, recents);

    expect(list).toEqual([{ id: expect.any(String) as string, cwd: "/p/full", title: "Cheio", at: 1234 }]);
    const id = list[0]?.id ?? "";
    expect(id).not.toBe("/p/full");
    expect(loadCodeSession(`${email}/${id}`)?.messages).toEqual([{ role: "user", content: "olá" }]);
    expect(readWorkspaces(email)).toEqual(list);
    // The old records stay for an older version that may still run.
    expect(localStorage.getItem(codeSessionPrefix + "/p/full")).not.toBeNull();
  });

  it("writes nothing when there is nothing to convert, and leaves a stored list alone", () => {
    localStorage.setItem(codeSessionPrefix + "/p/empty", oldRecord([]));
    expect(firstWorkspaces(email, recents)).toEqual([]);
    expect(localStorage.getItem(listKey)).toBeNull();

    localStorage.setItem(listKey, JSON.stringify([entry(1)]));
    localStorage.setItem(codeSessionPrefix + "/p/full", oldRecord([{ role: "user", content: "olá" }]));
    expect(firstWorkspaces(email, recents)).toEqual([entry(1)]);
  });
});

describe("presenceProjects", () => {
  it("offers the recent projects first, then the other session folders by their last segment, 50 at most", () => {
    const recents = [
      { path: "/p/b", name: "Projeto B", at: 1 },
      { path: "/p/a", name: "Projeto A", at: 2 },
    ];
    const sessions = [
      { id: "1", cwd: "/p/a", title: "x" },
      { id: "2", cwd: "/w/c/", title: "y" },
      { id: "3", cwd: "/w/c/", title: "z" },
    ];
    expect(presenceProjects(sessions, recents)).toEqual([
      { id: "/p/b", path: "/p/b", name: "Projeto B" },
      { id: "/p/a", path: "/p/a", name: "Projeto A" },
      { id: "/w/c/", path: "/w/c/", name: "c" },
    ]);

    const many = Array.from({ length: 60 }, (_, n) => ({ id: String(n), cwd: `/m/${String(n)}`, title: "" }));
    const offered = presenceProjects(many, recents);
    expect(offered).toHaveLength(50);
    expect(offered[0]?.path).toBe("/p/b");
  });

  it("skips broken recent entries", () => {
    localStorage.setItem(recentProjectsKey, "[]");
    const recents = [null, { name: "sem pasta" }, { path: "/p/x" }] as unknown as RecentProject[];
    expect(presenceProjects([], recents)).toEqual([{ id: "/p/x", path: "/p/x", name: "x" }]);
  });
});

describe("computerClientId", () => {
  it("is made once per account and kept", () => {
    const first = computerClientId(email);
    expect(computerClientId(email)).toBe(first);
    expect(computerClientId("outra@x.pt")).not.toBe(first);
  });
});
