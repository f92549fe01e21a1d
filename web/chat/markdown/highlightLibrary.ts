import { createLazyLibrary } from "./lazyLibrary";

export type RealcarHtml = (code: string, language: string) => string | null;

export const highlightLibrary = createLazyLibrary<{ realcarHtml: RealcarHtml }>(async () => {
  const { realcarHtml } = await import("./realce-preguicoso");
  return { realcarHtml };
});
