import { useState } from "react";
import { logoColor, logoInitial } from "./connectorModel";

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
  const showImage = src !== undefined && failed !== src;
  return (
    <span
      className="vn-lig-logo"
      aria-hidden="true"
      style={{ width: tamanho, height: tamanho, borderRadius: Math.round(tamanho * 0.28) }}
    >
      {showImage ? (
        <img src={src} alt="" loading="lazy" decoding="async" onError={() => setFailed(src)} />
      ) : (
        <span className="vn-lig-inicial" style={{ background: logoColor(titulo), fontSize: tamanho * 0.42 }}>
          {logoInitial(titulo)}
        </span>
      )}
    </span>
  );
}
