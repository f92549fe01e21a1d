import { Globe } from "lucide-react";
import { useState } from "react";
import { serverConfig } from "../../foundation";
import { httpUrl } from "./httpUrl";

export type FaviconProps = { url: string };

/** A site's icon through the service, a globe when there is none or the address is no web page. */
export function Favicon({ url }: FaviconProps) {
  const [failedFor, setFailedFor] = useState<string | null>(null);
  const href = httpUrl(url);
  if (href === null || failedFor === href) return <Globe size={14} className="vn-work-fav" aria-hidden="true" />;
  const host = new URL(href).hostname;
  return (
    <img
      className="vn-work-fav"
      src={`${serverConfig.serverUrl}/api/favicon?domain=${encodeURIComponent(host)}`}
      loading="lazy"
      alt=""
      onError={() => setFailedFor(href)}
    />
  );
}
