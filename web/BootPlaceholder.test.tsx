import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { BootPlaceholder } from "./BootPlaceholder";

afterEach(() => {
  delete (window as unknown as { __VADIVARI_NATIVE__?: unknown }).__VADIVARI_NATIVE__;
});

describe("BootPlaceholder", () => {
  it.each([
    ["no bridge", undefined, "ausente"],
    ["bridge answers", { invoke: () => Promise.resolve(null) }, "ligada"],
    ["bridge rejects", { invoke: () => Promise.reject("nope") }, "ausente"],
  ])("shows the shell state when %s", async (_name, bridge, expected) => {
    (window as unknown as { __VADIVARI_NATIVE__?: unknown }).__VADIVARI_NATIVE__ = bridge;
    render(<BootPlaceholder />);
    await waitFor(() => expect(screen.getByTestId("shell-state").textContent).toContain(expected));
  });
});
