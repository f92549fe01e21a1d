import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { lazyPanel } from "./lazyPanel";
import { currentToasts, resetToasts } from "./toasts";

type Props = { onClose: () => void; nome: string };

const Panel = ({ nome }: Props) => <p>Painel {nome}</p>;

afterEach(() => {
  resetToasts();
  vi.restoreAllMocks();
});

describe("lazyPanel", () => {
  it("shows the panel once its chunk has loaded, with the props it was given", async () => {
    const LazyPanel = lazyPanel<Props>(() => Promise.resolve(Panel), "Falhou.");
    render(<LazyPanel onClose={() => undefined} nome="A" />);
    expect(await screen.findByText("Painel A")).toBeTruthy();
  });

  it("closes with the failure text when the chunk cannot be loaded, and tries again on the next opening", async () => {
    // React reports the caught error on the console; the boundary is what is under test.
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const load = vi
      .fn<() => Promise<typeof Panel>>()
      .mockRejectedValueOnce(new Error("chunk missing"))
      .mockResolvedValue(Panel);
    const LazyPanel = lazyPanel<Props>(load, "Não foi possível abrir.");
    const onClose = vi.fn();

    const first = render(<LazyPanel onClose={onClose} nome="A" />);
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(currentToasts().map((entry) => entry.message)).toEqual(["Não foi possível abrir."]);
    expect(screen.queryByText("Painel A")).toBeNull();
    first.unmount();

    render(<LazyPanel onClose={onClose} nome="B" />);
    expect(await screen.findByText("Painel B")).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
