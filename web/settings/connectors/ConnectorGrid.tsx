import type { ReactNode } from "react";

/** The list that holds catalogue cards. */
export function ConnectorGrid({ children }: { children: ReactNode }) {
  return <ul className="vn-lig-grelha">{children}</ul>;
}
