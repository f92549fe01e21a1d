import type katex from "katex";
import { createLazyLibrary } from "./lazyLibrary";

export type Katex = Pick<typeof katex, "renderToString">;

export const katexLibrary = createLazyLibrary<Katex>(async () => {
  const { katex: loaded } = await import("./katex-preguicoso");
  // Copying a formula copies its TeX; without the extension copying still works, as rendered text.
  if (typeof document !== "undefined") void import("katex/contrib/copy-tex").catch(() => undefined);
  return loaded;
});
