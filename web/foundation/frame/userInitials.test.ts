import { describe, expect, it } from "vitest";
import { userInitials } from "./userInitials";

describe("userInitials", () => {
  it.each([
    [{ name: "ana maria silva", email: "a@b.pt" }, "AM"],
    [{ name: "Ana", email: "a@b.pt" }, "A"],
    [{ name: null, email: "joao.pereira@exemplo.pt" }, "JP"],
    [{ name: null, email: "joao@exemplo.pt" }, "JE"],
    [{ name: "  élio   ávila  ", email: "" }, "ÉÁ"],
    [{ name: "", email: "a@b.pt" }, "?"],
    [{ name: null, email: "" }, "?"],
    [{ name: "...@@", email: "x@y.pt" }, "?"],
    [{ name: "😀 sorriso", email: "" }, "😀S"],
  ])("of %j is %s", (user, initials) => {
    expect(userInitials(user)).toBe(initials);
  });
});
