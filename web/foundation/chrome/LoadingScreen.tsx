import { BrandSymbol } from "./BrandSymbol";

/** The full-window indicator while the interface starts or the account loads. */
export function LoadingScreen() {
  return (
    <div
      role="status"
      aria-label="A carregar VadiVari"
      style={{ display: "grid", placeItems: "center", minHeight: "100dvh", background: "var(--background)" }}
    >
      <BrandSymbol size={88} />
    </div>
  );
}
