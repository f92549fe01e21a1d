import { useId } from "react";
import { brandImages } from "./brandImages";

/** The wordmark, painted in the surrounding text colour through the image's alpha. */
export function BrandWordmark({ width = 148, className }: { width?: number; className?: string }) {
  // React's ids hold punctuation that a url() reference may not survive.
  const maskId = `vn-wordmark-${useId().replace(/[^A-Za-z0-9_-]/g, "")}`;
  return (
    <svg
      width={width}
      height={(width * 372) / 3590}
      viewBox="125 125 3590 372"
      role="img"
      aria-label="VadiVari"
      focusable="false"
      className={className}
      style={{ flexShrink: 0 }}
    >
      <mask id={maskId} x={0} y={0} width={3840} height={622} maskUnits="userSpaceOnUse" style={{ maskType: "alpha" }}>
        <image href={brandImages.wordmarkUi} width={3840} height={622} preserveAspectRatio="none" />
      </mask>
      <rect width={3840} height={622} fill="currentColor" mask={`url(#${maskId})`} />
    </svg>
  );
}
