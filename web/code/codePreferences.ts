// The coding agent's starting preferences on this device: one JSON record in local storage.

export const codePreferencesKey = "vadivari.code-preferences";

export const codeBrands = ["orvan", "tiska", "zell"] as const;
export const codeEfforts = ["low", "medium", "high", "max"] as const;

export type CodeBrand = (typeof codeBrands)[number];
export type CodeEffort = (typeof codeEfforts)[number];
export type CodePreferences = { brand: CodeBrand; effort: CodeEffort };

export const defaultCodePreferences: CodePreferences = Object.freeze({ brand: "orvan", effort: "medium" });

function oneOf<T extends string>(list: readonly T[], value: unknown, fallback: T): T {
  return list.find((entry) => entry === value) ?? fallback;
}

/** The stored record; a missing, unreadable or unknown value reads as its default. */
export function readCodePreferences(): CodePreferences {
  let stored: unknown = null;
  try {
    stored = JSON.parse(localStorage.getItem(codePreferencesKey) ?? "null");
  } catch {
    // Unreadable storage or JSON: the defaults.
  }
  const record = typeof stored === "object" && stored !== null ? (stored as Record<string, unknown>) : {};
  return {
    brand: oneOf(codeBrands, record.brand, defaultCodePreferences.brand),
    effort: oneOf(codeEfforts, record.effort, defaultCodePreferences.effort),
  };
}

/** Stores the whole record; answers whether the storage took it. */
export function saveCodePreferences(preferences: CodePreferences): boolean {
  try {
    localStorage.setItem(codePreferencesKey, JSON.stringify({ brand: preferences.brand, effort: preferences.effort }));
    return true;
  } catch {
    return false;
  }
}
