import type { ReactNode } from "react";
import { httpUrl } from "./httpUrl";

export type ExternalLinkProps = { url: string; children: ReactNode };

/** A page link that opens outside the app without referrer; an address of another scheme stays plain text. */
export function ExternalLink({ url, children }: ExternalLinkProps) {
  const href = httpUrl(url);
  if (href === null) return <span>{children}</span>;
  return (
    <a href={href} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer">
      {children}
    </a>
  );
}
