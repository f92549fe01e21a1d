import type { LoginProviderId } from "./loginProviders";

type MarkProps = { id: LoginProviderId; className?: string };

/** The identity provider's own mark, drawn inline (the page loads no outside image). Decorative. */
export function ProviderMark({ id, className }: MarkProps) {
  const common = { className, width: 19, height: 19, "aria-hidden": true, focusable: false } as const;
  switch (id) {
    case "google":
      // A ring of four arcs (r 8, stroke 4) opening to the upper right, and the bar into the centre.
      return (
        <svg {...common} viewBox="0 0 24 24" fill="none" strokeWidth={4}>
          <path d="M20 12A8 8 0 0 1 17.657 17.657" stroke="#4285F4" />
          <rect x={12} y={10} width={10} height={4} fill="#4285F4" />
          <path d="M17.657 17.657A8 8 0 0 1 6.343 17.657" stroke="#34A853" />
          <path d="M6.343 17.657A8 8 0 0 1 5.072 8" stroke="#FBBC05" />
          <path d="M5.072 8A8 8 0 0 1 17.657 6.343" stroke="#EA4335" />
        </svg>
      );
    case "microsoft-entra-id":
      return (
        <svg {...common} viewBox="0 0 24 24">
          <rect x={2} y={2} width={9.5} height={9.5} fill="#F25022" />
          <rect x={12.5} y={2} width={9.5} height={9.5} fill="#7FBA00" />
          <rect x={2} y={12.5} width={9.5} height={9.5} fill="#00A4EF" />
          <rect x={12.5} y={12.5} width={9.5} height={9.5} fill="#FFB900" />
        </svg>
      );
    case "apple":
      return (
        <svg {...common} viewBox="0 0 24 24" fill="currentColor">
          <path d="M16.5 12.6c0-2.4 2-3.5 2-3.6-1.1-1.6-2.8-1.8-3.4-1.8-1.4-.1-2.8.9-3.5.9-.7 0-1.9-.9-3.1-.8-1.6 0-3 .9-3.8 2.3-1.6 2.8-.4 7 1.2 9.2.8 1.1 1.7 2.4 2.9 2.3 1.2 0 1.6-.7 3-.7s1.8.7 3 .7c1.3 0 2.1-1.1 2.8-2.2.9-1.3 1.3-2.5 1.3-2.6 0 0-2.4-.9-2.4-3.7zM14.2 5.5c.6-.8 1.1-1.8 1-2.9-.9 0-2.1.6-2.7 1.4-.6.7-1.1 1.8-1 2.8 1 .1 2.1-.5 2.7-1.3z" />
        </svg>
      );
    case "github":
      return (
        <svg {...common} viewBox="0 0 16 16" fill="currentColor">
          <path d="M8 0C3.58 0 0 3.58 0 8c0 3.54 2.29 6.53 5.47 7.59.4.07.55-.17.55-.38 0-.19-.01-.82-.01-1.49-2.01.37-2.53-.49-2.69-.94-.09-.23-.48-.94-.82-1.13-.28-.15-.68-.52-.01-.53.63-.01 1.08.58 1.23.82.72 1.21 1.87.87 2.33.66.07-.52.28-.87.51-1.07-1.78-.2-3.64-.89-3.64-3.95 0-.87.31-1.59.82-2.15-.08-.2-.36-1.02.08-2.12 0 0 .67-.21 2.2.82.64-.18 1.32-.27 2-.27.68 0 1.36.09 2 .27 1.53-1.04 2.2-.82 2.2-.82.44 1.1.16 1.92.08 2.12.51.56.82 1.27.82 2.15 0 3.07-1.87 3.75-3.65 3.95.29.25.54.73.54 1.48 0 1.07-.01 1.93-.01 2.2 0 .21.15.46.55.38A8.013 8.013 0 0 0 16 8c0-4.42-3.58-8-8-8z" />
        </svg>
      );
  }
}
