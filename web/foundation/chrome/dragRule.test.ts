import { describe, expect, it } from "vitest";
import { chromePressAction } from "./dragRule";

function bar(inner: string): HTMLElement {
  const root = document.createElement("div");
  root.innerHTML = inner;
  return root.querySelector("[data-target]") ?? root;
}

describe("title bar press", () => {
  it.each([
    ["an empty part, one click", "<div><span data-target></span></div>", 0, 1, "drag"],
    ["an empty part, second click of a double click", "<div><span data-target></span></div>", 0, 2, "toggle-maximize"],
    ["a third click counts as a new press", "<div><span data-target></span></div>", 0, 3, "drag"],
    ["the right button", "<div><span data-target></span></div>", 2, 1, null],
    ["the middle button", "<div><span data-target></span></div>", 1, 1, null],
    ["a button", "<button data-target>x</button>", 0, 1, null],
    ["the icon inside a button", "<button><svg data-target></svg></button>", 0, 2, null],
    ["a link", '<a href="#"><span data-target>x</span></a>', 0, 1, null],
    ["a field", "<input data-target />", 0, 1, null],
    ["a text area", "<textarea data-target></textarea>", 0, 1, null],
    ["a select", "<select data-target></select>", 0, 1, null],
    ["an element with the role button", '<div role="button"><i data-target></i></div>', 0, 1, null],
    ["inside a menu", '<div role="menu"><div data-target>item</div></div>', 0, 1, null],
    ["inside a listbox", '<ul role="listbox"><li data-target>a</li></ul>', 0, 2, null],
    ["inside a dialog in the title bar", '<div role="dialog"><p data-target>link</p></div>', 0, 1, null],
  ])("on %s", (_name, markup, button, detail, expected) => {
    expect(chromePressAction({ button, detail, target: bar(markup) })).toBe(expected);
  });

  it("ignores a target that is no element", () => {
    expect(chromePressAction({ button: 0, detail: 1, target: document })).toBeNull();
  });
});
