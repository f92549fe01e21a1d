import { FileText, Link2 } from "lucide-react";
import { useState } from "react";
import { faviconPath } from "./sources";

/** A web source's site icon, loaded lazily; a link mark when there is none or it fails. */
export function SourceIcon({ url, size }: { url: string | undefined; size: number }) {
  const [failed, setFailed] = useState(false);
  const path = faviconPath(url);
  if (path === null || failed) return <Link2 size={size} aria-hidden="true" />;
  return <img src={path} alt="" loading="lazy" onError={() => setFailed(true)} />;
}

export function DocumentMark({ size }: { size: number }) {
  return <FileText size={size} aria-hidden="true" />;
}
