import { Image as ImageIcon, Sparkles } from "lucide-react";
import { useState } from "react";
import { formatSeconds } from "./messageText";
import { useSecondTicker } from "./useSecondTicker";

export type ImageGenerationPlaceholderProps = { label?: string | null; createdAt?: string | null };

/** The card shown while an image is being created, with the time since the request. */
export function ImageGenerationPlaceholder({ label, createdAt }: ImageGenerationPlaceholderProps) {
  const now = useSecondTicker();
  const [appeared] = useState(() => Date.now());
  const given = createdAt ? Date.parse(createdAt) : Number.NaN;
  const since = Number.isNaN(given) ? appeared : given;
  const elapsed = formatSeconds((now - since) / 1000);
  const text = label || "A criar a tua imagem…";
  return (
    <div className="vn-image-generation">
      <div className="vn-image-generation-glow" aria-hidden="true" />
      <div className="vn-image-generation-art" aria-hidden="true">
        <ImageIcon size={28} />
        <Sparkles size={20} />
      </div>
      <div className="vn-image-generation-caption">
        <strong>{text}</strong>
        <span>
          {text.includes("iniciar")
            ? "O primeiro pedido pode demorar mais enquanto o estúdio inicia."
            : "Podes continuar a explorar a conversa."}
        </span>
      </div>
      <span className="vn-image-generation-time" aria-label={`Tempo decorrido: ${elapsed}`}>
        {elapsed}
      </span>
    </div>
  );
}
