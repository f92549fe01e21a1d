import { describe, expect, it } from "vitest";
import { readMe } from "./loadAccount";
import { outsideLinkOf } from "./useOutsideLinks";

describe("outsideLinkOf", () => {
  const origin = window.location.origin;
  function target(markup: string): Element {
    const root = document.createElement("div");
    root.innerHTML = markup;
    return root.querySelector("[data-target]") ?? root.firstElementChild!;
  }

  it.each([
    ['<a href="https://exemplo.pt/x"><b data-target>x</b></a>', "https://exemplo.pt/x"],
    ['<a href="http://exemplo.pt">x</a>', "http://exemplo.pt/"],
    ['<a href="mailto:ana@exemplo.pt">x</a>', "mailto:ana@exemplo.pt"],
    ['<a href="/library">x</a>', null],
    [`<a href="${origin}/x">x</a>`, null],
    ['<a href="tel:+351210000000">x</a>', null],
    ['<a href="javascript:alert(1)">x</a>', null],
    ['<a href="ftp://exemplo.pt">x</a>', null],
    ["<a>sem destino</a>", null],
    ["<span data-target>fora de um link</span>", null],
  ])("%s leads to %j", (markup, href) => {
    expect(outsideLinkOf(target(markup), origin)).toBe(href);
  });
});

describe("readMe", () => {
  it("keeps what the root uses, each flag true only when truthy", () => {
    expect(
      readMe({
        user: { name: "Ana", email: "a@b.pt", extra: 1 },
        visionEnabled: 1,
        hasPassword: "",
        emailVerified: true,
      }),
    ).toEqual({
      user: { name: "Ana", email: "a@b.pt" },
      reasoningAllowed: undefined,
      visionEnabled: true,
      hasPassword: false,
      emailVerified: true,
    });
    expect(readMe({ user: { email: "a@b.pt" }, reasoningAllowed: false }).reasoningAllowed).toBe(false);
    expect(readMe({ user: { name: 3, email: "a@b.pt" } }).user.name).toBeNull();
  });

  it.each([[null], [[]], [{}], [{ user: "ana" }], [{ user: { name: "Ana" } }]])("refuses %j", (body) => {
    expect(() => readMe(body)).toThrow();
  });
});
