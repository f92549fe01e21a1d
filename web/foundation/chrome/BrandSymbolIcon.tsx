import { BrandSymbol, type BrandSymbolProps } from "./BrandSymbol";

/** The brand symbol at icon size. */
export function BrandSymbolIcon({ size = 32, className }: BrandSymbolProps) {
  return <BrandSymbol size={size} className={className} />;
}
