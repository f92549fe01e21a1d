import { afterEach, describe, expect, it, vi } from "vitest";
import { brandLabels, effortLabels, maxTokensFor } from "./codeLabels";
import { claimProjectRun, isProjectRunActive, releaseProjectRun } from "./projectRunGuard";
import {
  addRecentProject,
  folderName,
  readRecentProjects,
  recentProjectsKey,
  removeRecentProject,
} from "./recentProjects";
import { relativeAge } from "./relativeAge";
import { toolStepLabel } from "./toolStepLabel";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("toolStepLabel", () => {
  it.each<[string, Record<string, unknown> | unknown[], string]>([
    ["read_file", { path: "src/a.ts" }, "ler src/a.ts"],
    ["list_dir", { path: "." }, "listar ."],
    ["glob", { pattern: "**/*.ts" }, "procurar **/*.ts"],
    ["grep", { pattern: "TODO" }, 'grep "TODO"'],
    ["fetch_url", { url: "https://x.pt" }, "abrir https://x.pt"],
    ["edit_file", { path: "a.ts" }, "editar a.ts"],
    ["write_file", {}, "escrever "],
    ["bash", { command: "npm test" }, "$ npm test"],
    ["bash", { command: 42 }, "$ "],
    ["task", { description: "ler docs", prompt: "p" }, "subagente: ler docs"],
    ["task", { prompt: "x".repeat(50) }, `subagente: ${"x".repeat(40)}`],
    ["spawn_agents", { agents: [{}, {}, {}] }, "⇶ 3 agentes em paralelo"],
    ["spawn_agents", { agents: "dois" }, "⇶ 0 agentes em paralelo"],
    ["verify", { claim: "y".repeat(45) }, `verificar (céticos): ${"y".repeat(40)}`],
    ["update_plan", { todos: [] }, "update_plan"],
    ["read_file", ["a"], "ler "],
  ])("labels %s %j", (name, args, label) => {
    expect(toolStepLabel(name, args)).toBe(label);
  });
});

describe("relativeAge", () => {
  const s = 1000;
  it.each([
    [-5 * s, "agora mesmo"],
    [59 * s, "agora mesmo"],
    [60 * s, "há 1 min"],
    [59 * 60 * s, "há 59 min"],
    [60 * 60 * s, "há 1 h"],
    [23 * 3600 * s, "há 23 h"],
    [6 * 86400 * s, "há 6 d"],
    [7 * 86400 * s, "há 1 sem"],
    [20 * 86400 * s, "há 2 sem"],
  ])("shows %d ms ago as %s", (ago, text) => {
    expect(relativeAge(1_000_000_000_000, 1_000_000_000_000 + ago)).toBe(text);
  });
});

describe("folderName", () => {
  it.each([
    ["/home/ana/proj", "proj"],
    ["/home/ana/proj//", "proj"],
    ["C:\\Users\\ana\\app\\", "app"],
    ["/", "/"],
    ["solto", "solto"],
  ])("names %s %s", (path, name) => {
    expect(folderName(path)).toBe(name);
  });
});

describe("recent projects", () => {
  it("puts the newest first without duplicates and keeps 8", () => {
    for (let i = 0; i < 10; i++) addRecentProject(`/p/${i}`, i);
    const list = addRecentProject("/p/5", 99);
    expect(list.map((entry) => entry.path)).toEqual(["/p/5", "/p/9", "/p/8", "/p/7", "/p/6", "/p/4", "/p/3", "/p/2"]);
    expect(list[0]).toEqual({ path: "/p/5", name: "5", at: 99 });
    expect(readRecentProjects()).toEqual(list);
    expect(removeRecentProject("/p/9").map((entry) => entry.path)).not.toContain("/p/9");
  });

  it.each([
    ["no list", null],
    ["unreadable JSON", "[{"],
    ["an object", '{"path":"/p"}'],
  ])("reads %s as empty", (_name, stored) => {
    if (stored !== null) localStorage.setItem(recentProjectsKey, stored);
    expect(readRecentProjects()).toEqual([]);
  });

  it("answers the new list when storage refuses it", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    expect(addRecentProject("/p/a", 1)).toEqual([{ path: "/p/a", name: "a", at: 1 }]);
  });
});

describe("the run guard", () => {
  it("lets one task run per folder, compared exactly", () => {
    expect(claimProjectRun("/p/a")).toBe(true);
    expect(claimProjectRun("/p/a")).toBe(false);
    expect(isProjectRunActive("/p/a/")).toBe(false);
    releaseProjectRun("/p/a");
    expect(isProjectRunActive("/p/a")).toBe(false);
    expect(claimProjectRun("/p/a")).toBe(true);
    releaseProjectRun("/p/a");
  });
});

describe("labels", () => {
  it("orders brands and efforts as the selectors show them", () => {
    expect(Object.values(brandLabels)).toEqual(["Vorn Zell 2", "Vorn Orvan 1", "Vorn Tiska 1"]);
    expect(Object.values(effortLabels)).toEqual(["Rápido", "Padrão", "Raciocínio", "Máximo"]);
    expect([maxTokensFor("max"), maxTokensFor("high"), maxTokensFor("low")]).toEqual([16384, 8192, 8192]);
  });
});
