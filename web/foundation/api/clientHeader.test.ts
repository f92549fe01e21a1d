import { describe, expect, it } from "vitest";
import { clientHeaderValue, desktopClientHeader, detectPlatform } from "./clientHeader";

describe("detectPlatform", () => {
  it.each([
    ["Win32", "windows"],
    ["MacIntel", "macos"],
    ["Linux x86_64", "linux"],
    ["", "desktop"],
    ["darwin-mac", "macos"],
    ["WINDOWS", "windows"],
    ["FreeBSD amd64", "desktop"],
    // "Mac" is tested first, wherever it stands.
    ["Linux on Macintosh", "macos"],
  ])("%j gives %s", (platform, expected) => {
    expect(detectPlatform(platform)).toBe(expected);
  });
});

describe("clientHeaderValue", () => {
  it.each([
    ["the Windows value", ["vadivari-desktop", "0.5.8", "windows"], "vadivari-desktop/0.5.8 (windows)"],
    [
      "a blank and an accented letter give one dash per run",
      ["vadi vari", "0.5.8", "linúx"],
      "vadi-vari/0.5.8 (lin-x)",
    ],
    ["two blanks give one dash", ["a  b", "1", "c"], "a-b/1 (c)"],
    ["a mixed run of blanks and non-ASCII is one dash", ["a \u00e9\t\u4e2d b", "1", "c"], "a-b/1 (c)"],
    ["an empty part gives ?", ["", "", ""], "?/? (?)"],
    ["control characters are replaced", ["a\u0000b\u007fc", "1", "c"], "a-b-c/1 (c)"],
  ])("%s", (_name, [name, version, platform], expected) => {
    expect(clientHeaderValue(name!, version!, platform!)).toBe(expected);
  });

  it("cuts each part to 64 characters", () => {
    const long = "x".repeat(100);
    expect(clientHeaderValue(long, "1", "linux")).toBe(`${"x".repeat(64)}/1 (linux)`);
  });

  it("names this build and platform", () => {
    expect(desktopClientHeader).toBe(`vadivari-desktop/0.5.8 (${detectPlatform()})`);
  });
});
