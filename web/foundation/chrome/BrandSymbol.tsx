import { brandImages } from "./brandImages";

export type BrandSymbolProps = { size?: number; className?: string };

/** The brand symbol at `size` pixels; decorative, so hidden from assistive technology. */
export function BrandSymbol({ size = 20, className }: BrandSymbolProps) {
  return (
    <img
      src={size > 32 ? brandImages.symbol192 : brandImages.symbol64}
      srcSet={`${brandImages.symbol64} 64w, ${brandImages.symbol192} 192w`}
      sizes={`${size}px`}
      width={size}
      height={size}
      className={className}
      style={{ display: "inline-block", flexShrink: 0, objectFit: "contain" }}
      alt=""
      aria-hidden="true"
      draggable={false}
    />
  );
}
