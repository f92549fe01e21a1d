export const providerLabels: Readonly<Record<string, string>> = {
  apple: "Apple",
  google: "Google",
  "microsoft-entra-id": "Microsoft",
  github: "GitHub",
};

/** The name of a sign-in provider; an unknown one shows its id. */
export function providerLabel(id: string): string {
  return Object.hasOwn(providerLabels, id) ? (providerLabels[id] ?? id) : id;
}
