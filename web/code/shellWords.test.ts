import { describe, expect, it } from "vitest";
import { commandBaseName, splitShellCommands, stripCommandPrefixes } from "./shellWords";

describe("splitShellCommands", () => {
  it.each<[string, string[][]]>([
    ["ls -la", [["ls", "-la"]]],
    ["a;b&&c||d|e&f", [["a"], ["b"], ["c"], ["d"], ["e"], ["f"]]],
    ["a\nb\r\nc", [["a"], ["b"], ["c"]]],
    ["(cd x) && `pwd`", [["cd", "x"], ["pwd"]]],
    ["echo $(date) done", [["echo"], ["date"], ["done"]]],
    ["echo $HOME", [["echo", "$HOME"]]],
    ["echo 'a b' \"c d\"", [["echo", "a b", "c d"]]],
    ["echo '' \"\"", [["echo", "", ""]]],
    ["echo 'a;b|c'", [["echo", "a;b|c"]]],
    ["echo 'it\\'s'", [["echo", "it\\s"]]],
    ['echo "a\\"b" "\\$x" "\\\\" "\\n"', [["echo", 'a"b', "$x", "\\", "\\n"]]],
    ["echo a\\ b", [["echo", "a\\", "b"]]],
    ["\\rm -rf x", [["rm", "-rf", "x"]]],
    ["\\rm", [["rm"]]],
    ["\\r2 x", [["\\r2", "x"]]],
    ["echo \\rm x", [["echo", "\\rm", "x"]]],
    ["x; \\rm y", [["x"], ["rm", "y"]]],
    [
      "ls 2>&1 >log",
      [
        ["ls", "2>"],
        ["1", ">log"],
      ],
    ],
    ["echo 'open quote; rm x", [["echo", "open quote; rm x"]]],
    ["a'b'c \"d\"e", [["abc", "de"]]],
    [";;  ;", []],
    ["", []],
    ["  \t ", []],
  ])("%j", (text, commands) => {
    expect(splitShellCommands(text)).toEqual(commands);
  });
});

describe("stripCommandPrefixes", () => {
  it.each<[string[], string[]]>([
    [
      ["sudo", "rm", "x"],
      ["rm", "x"],
    ],
    [
      ["sudo", "-u", "root", "rm"],
      ["root", "rm"],
    ],
    [["/usr/bin/sudo", "-E", "rm"], ["rm"]],
    [["FOO=1", "_B2=x=y", "rm"], ["rm"]],
    [
      ["1A=2", "rm"],
      ["1A=2", "rm"],
    ],
    [
      ["=x", "rm"],
      ["=x", "rm"],
    ],
    [["env", "-i", "A=1", "time", "-p", "rm"], ["rm"]],
    [
      ["nice", "-n", "10", "rm"],
      ["10", "rm"],
    ],
    [["{", "!", "then", "else", "do", "ls"], ["ls"]],
    [["THEN", "Exec", "ls"], ["ls"]],
    [["sudo"], []],
    [
      ["ls", "sudo"],
      ["ls", "sudo"],
    ],
    [[], []],
  ])("%j", (words, rest) => {
    expect(stripCommandPrefixes(words)).toEqual(rest);
  });
});

describe("commandBaseName", () => {
  it.each<[string, string]>([
    ["rm", "rm"],
    ["/bin/rm", "rm"],
    ["C:\\Windows\\System32\\CMD.EXE", "cmd"],
    ["rm.exe.exe", "rm.exe"],
    ["dir/", ""],
    ["Remove-Item", "remove-item"],
    ["", ""],
  ])("%j", (word, name) => {
    expect(commandBaseName(word)).toBe(name);
  });
});
