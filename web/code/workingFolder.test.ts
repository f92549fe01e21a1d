import { describe, expect, it } from "vitest";
import { DiretorioTrabalho, absoluteSegments } from "./workingFolder";

describe("absoluteSegments", () => {
  it.each<[string, string[]]>([
    ["/", []],
    ["/a//b/./c/", ["a", "b", "c"]],
    ["\\a\\b", ["a", "b"]],
    ["C:\\Users\\dev", ["c:", "Users", "dev"]],
    ["c:/a/../b", ["c:", "b"]],
    ["C:", ["c:"]],
    ["C:\\..\\x", ["c:"]],
    ["/a/../../b/c", []],
  ])("%j", (path, segments) => {
    expect(absoluteSegments(path)).toEqual(segments);
  });
});

describe("DiretorioTrabalho", () => {
  it("starts in the project folder, or in an empty folder without an absolute one", () => {
    expect(new DiretorioTrabalho("D:\\w\\p")).toMatchObject({
      raiz: ["d:", "w", "p"],
      windows: true,
      aqui: ["d:", "w", "p"],
    });
    expect(new DiretorioTrabalho("/w/p")).toMatchObject({ raiz: ["w", "p"], windows: false, aqui: ["w", "p"] });
    expect(new DiretorioTrabalho("p")).toMatchObject({ raiz: null, windows: false, aqui: [] });
  });

  it.each<[string, string, string[] | null]>([
    ["/w/p", "src/../lib", ["w", "p", "lib"]],
    ["/w/p", "../..", []],
    ["/w/p", "../../..", null],
    ["/w/p", "$PWD", ["w", "p"]],
    ["/w/p", "${PWD}\\x", ["w", "p", "x"]],
    ["/w/p", "$pwd/x", ["w", "p", "$pwd", "x"]],
    ["/w/p", "$PWDX/y", ["w", "p", "$PWDX", "y"]],
    ["/w/p", "~", null],
    ["/w/p", "~user/x", null],
    ["/w/p", "x/~", ["w", "p", "x", "~"]],
    ["/w/p", "$home/x", null],
    ["/w/p", "${HOME}", null],
    ["/w/p", "$HOMEX", ["w", "p", "$HOMEX"]],
    ["/w/p", "$Env:HomeDrive\\x", null],
    ["/w/p", "%homedrive%", null],
    ["/w/p", "%HOME%", ["w", "p", "%HOME%"]],
    ["/w/p", "/etc/../w/p/x", ["w", "p", "x"]],
    ["C:\\w\\p", "../../..", null],
    ["C:\\w\\p", "../..", ["c:"]],
    ["p", "/abs", null],
    ["p", "x/y", ["x", "y"]],
  ])("in %j resolves %j", (folder, path, segments) => {
    expect(new DiretorioTrabalho(folder).resolver(path)).toEqual(segments);
  });

  it.each<[string, string[] | null, boolean]>([
    ["C:\\Users\\Dev", ["c:", "users", "dev", "x"], true],
    ["C:\\Users\\Dev", ["c:", "users"], false],
    ["C:\\Users\\Dev", ["d:", "users", "dev"], false],
    ["/home/Dev", ["home", "dev"], false],
    ["/home/dev", ["home", "dev"], true],
    ["/home/dev", ["home", "devx"], false],
    ["/home/dev", null, false],
    ["proj", [], true],
    ["proj", null, false],
  ])("in %j holds %j: %s", (folder, segments, inside) => {
    expect(new DiretorioTrabalho(folder).dentro(segments)).toBe(inside);
  });

  it("keeps the drive segment when climbing from a folder reached by cd", () => {
    const folder = new DiretorioTrabalho("C:\\w\\p");
    folder.aqui = folder.resolver("/tmp");
    expect(folder.resolver("..")).toEqual([]);
    expect(folder.resolver("../..")).toBeNull();
  });
});
