import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { currentToasts, resetToasts } from "../ui/toasts";
import { createLazyModule } from "./lazyModule";
import { lazyView } from "./lazyView";

type Props = { nome: string; onClose?: () => void };

const Screen = ({ nome }: Props) => <p>Ecrã {nome}</p>;

/** An import that answers when told to, as a chunk on its way does. */
function pendingImport() {
  let settle: ((ok: boolean) => void) | null = null;
  const importer = vi.fn(
    () =>
      new Promise<typeof Screen>((resolve, reject) => {
        settle = (ok) => (ok ? resolve(Screen) : reject(new Error("chunk em falta")));
      }),
  );
  const gate = {
    /** Answers the import under way, once it has started. */
    answer: async (ok: boolean) => {
      await vi.waitFor(() => expect(settle).not.toBeNull());
      const now = settle;
      settle = null;
      await act(async () => now?.(ok));
    },
  };
  return { importer, gate };
}

afterEach(() => resetToasts());

describe("lazyView", () => {
  it("shows the fallback while the chunk loads, then the view; a later mount shows the view in its first frame", async () => {
    const { importer, gate } = pendingImport();
    const Lazy = lazyView(createLazyModule(importer), {
      failureText: "Falhou.",
      fallback: ({ nome }) => <p>A abrir {nome}</p>,
    });
    const first = render(<Lazy nome="A" />);
    expect(screen.getByText("A abrir A")).toBeTruthy();
    await gate.answer(true);
    expect(screen.getByText("Ecrã A")).toBeTruthy();
    first.unmount();

    render(<Lazy nome="B" />);
    // No waiting: the loaded view is there in the very first render.
    expect(screen.getByText("Ecrã B")).toBeTruthy();
    expect(importer).toHaveBeenCalledTimes(1);
  });

  it("loads once for views asked for together, and a view that went away meanwhile changes nothing", async () => {
    const { importer, gate } = pendingImport();
    const Lazy = lazyView(createLazyModule(importer), { failureText: "Falhou." });
    const errors = vi.spyOn(console, "error");
    const gone = render(<Lazy nome="A" />);
    render(<Lazy nome="B" />);
    gone.unmount();
    await gate.answer(true);
    expect(importer).toHaveBeenCalledTimes(1);
    expect(screen.getByText("Ecrã B")).toBeTruthy();
    expect(screen.queryByText("Ecrã A")).toBeNull();
    expect(errors).not.toHaveBeenCalled();
  });

  it("shows a failed load in the failed view, whose retry loads it again", async () => {
    const { importer, gate } = pendingImport();
    const Lazy = lazyView(createLazyModule(importer), {
      failureText: "Não foi possível abrir.",
      failed: (_props, retry) => (
        <button type="button" onClick={retry}>
          Tentar novamente
        </button>
      ),
    });
    render(<Lazy nome="A" />);
    await gate.answer(false);
    // The failed view tells it; no toast on top.
    expect(currentToasts()).toEqual([]);
    fireEvent.click(screen.getByRole("button", { name: "Tentar novamente" }));
    await gate.answer(true);
    expect(screen.getByText("Ecrã A")).toBeTruthy();
    expect(importer).toHaveBeenCalledTimes(2);
  });

  it("without a failed view tells a failed load once as a toast and lets the host give up", async () => {
    const { importer, gate } = pendingImport();
    const onClose = vi.fn();
    const Lazy = lazyView(createLazyModule(importer), {
      failureText: "Não foi possível abrir.",
      onFailure: (props: Props) => props.onClose?.(),
    });
    const view = render(<Lazy nome="A" onClose={onClose} />);
    await gate.answer(false);
    view.rerender(<Lazy nome="A" onClose={onClose} />);
    expect(currentToasts().map((entry) => entry.message)).toEqual(["Não foi possível abrir."]);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(view.container.textContent).toBe("");
  });
});
