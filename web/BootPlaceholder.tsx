import { useEffect, useState } from "react";

type NativeBridge = { invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown> };

function nativeBridge(): NativeBridge | undefined {
  const candidate = (window as unknown as { __VADIVARI_NATIVE__?: NativeBridge }).__VADIVARI_NATIVE__;
  return typeof candidate?.invoke === "function" ? candidate : undefined;
}

/** Stands in for the app root until the web foundation lands: it says what it is and whether the shell answers. */
export function BootPlaceholder() {
  const [shell, setShell] = useState<"a verificar" | "ligada" | "ausente">("a verificar");

  useEffect(() => {
    let wanted = true;
    const bridge = nativeBridge();
    if (!bridge) {
      setShell("ausente");
      return;
    }
    bridge.invoke("sync_window_chrome", {}).then(
      () => wanted && setShell("ligada"),
      () => wanted && setShell("ausente"),
    );
    return () => {
      wanted = false;
    };
  }, []);

  return (
    <main data-testid="boot-placeholder" style={{ fontFamily: "system-ui, sans-serif", padding: "2rem" }}>
      <h1>VadiVari</h1>
      <p>A interface ainda está a ser construída.</p>
      <p data-testid="shell-state">Ligação à app: {shell}</p>
    </main>
  );
}
