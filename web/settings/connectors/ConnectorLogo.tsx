import { useState } from "react";
import { logoColor, logoInitial } from "./connectorModel";

// Addresses that already failed on this page: another logo of the same address (the key dialog's, say) shows its
// tile at once instead of waiting on an image the engine may never try again.
const failedLogos = new Set<string>();

/** A service's logo, or its initial on a palette tile when there is none or it fails to load. */
export function ConnectorLogo({
  src,
  titulo,
  tamanho = 40,
}: {
  src?: string | undefined;
  titulo: string;
  tamanho?: number;
}) {
  const [failed, setFailed] = useState<string | null>(null);
  const showImage = src !== undefined && failed !== src && !failedLogos.has(src);
  return (
    <span
      className="vn-lig-logo"
      aria-hidden="true"
      style={{ width: tamanho, height: tamanho, borderRadius: Math.round(tamanho * 0.28) }}
    >
      {showImage ? (
        <img
          src={src}
          alt=""
          loading="lazy"
          decoding="async"
          onError={() => {
            failedLogos.add(src);
            setFailed(src);
          }}
        />
      ) : (
        <span className="vn-lig-inicial" style={{ background: logoColor(titulo), fontSize: tamanho * 0.42 }}>
          {logoInitial(titulo)}
        </span>
      )}
    </span>
  );
}
