import { describe, expect, it } from "vitest";
import { parseTodos } from "./planItems";

describe("parseTodos", () => {
  it.each<[string, unknown, unknown[]]>([
    ["not an array", { content: "a" }, []],
    ["null", null, []],
    ["a text", "a", []],
    [
      "known statuses",
      [
        { content: "a", status: "in_progress" },
        { content: "b", status: "completed" },
      ],
      [
        { content: "a", status: "in_progress" },
        { content: "b", status: "completed" },
      ],
    ],
    [
      "unknown status",
      [{ content: "a", status: "done" }, { content: "b", status: "COMPLETED" }, { content: "c" }],
      [
        { content: "a", status: "pending" },
        { content: "b", status: "pending" },
        { content: "c", status: "pending" },
      ],
    ],
    ["trimmed content", [{ content: "  passo  \n", status: "pending" }], [{ content: "passo", status: "pending" }]],
    ["blank content only", [{ content: "  " }, { content: "\n\t" }, { content: "" }], []],
    ["missing or null content", [{ status: "pending" }, { content: null }], []],
    ["number content", [{ content: 3 }], [{ content: "3", status: "pending" }]],
    ["boolean content", [{ content: false }], [{ content: "false", status: "pending" }]],
    ["non-objects skipped", [null, 1, "a", ["content"], { content: "ok" }], [{ content: "ok", status: "pending" }]],
    [
      "duplicates kept in order",
      [{ content: "a" }, { content: "a" }],
      [
        { content: "a", status: "pending" },
        { content: "a", status: "pending" },
      ],
    ],
    ["extra keys dropped", [{ content: "a", status: "completed", id: 7 }], [{ content: "a", status: "completed" }]],
  ])("%s", (_name, value, items) => {
    expect(parseTodos(value)).toEqual(items);
  });

  it("never throws on an object without a text form", () => {
    expect(parseTodos([{ content: Object.create(null) as unknown }, { content: "ok" }])).toEqual([
      { content: "ok", status: "pending" },
    ]);
  });
});
