export type DisplayPreferences = {
  font: "system" | "serif" | "mono";
  textSize: "small" | "normal" | "large";
  sendShortcut: "enter" | "modifier";
  reduceMotion: boolean;
};

export const displayPreferencesKey = "vadivari.display-preferences";
/** Announces a change made in this window (a plain event without data). */
export const displayPreferencesEvent = "vadivari:display-preferences";

export const defaultDisplayPreferences: DisplayPreferences = Object.freeze({
  font: "system",
  textSize: "normal",
  sendShortcut: "enter",
  reduceMotion: false,
});

/** Remembers the last stored text and what it read as, so that an unchanged store answers the same object. */
export function createPreferencesCache() {
  let cachedText: string | null | undefined;
  let cachedPreferences: DisplayPreferences = defaultDisplayPreferences;
  return {
    read(text: string | null): DisplayPreferences {
      if (text === cachedText) return cachedPreferences;
      cachedText = text;
      try {
        cachedPreferences = fromStored(text === null ? {} : JSON.parse(text));
      } catch {
        cachedPreferences = defaultDisplayPreferences;
      }
      return cachedPreferences;
    },
    reset(): void {
      cachedText = undefined;
      cachedPreferences = defaultDisplayPreferences;
    },
  };
}

const pageCache = createPreferencesCache();

/** Forgets what the store last read as. */
export function resetDisplayPreferencesCache(): void {
  pageCache.reset();
}

function fromStored(stored: unknown): DisplayPreferences {
  const record = typeof stored === "object" && stored !== null ? (stored as Record<string, unknown>) : {};
  return {
    font: record.font === "serif" || record.font === "mono" ? record.font : "system",
    textSize: record.textSize === "small" || record.textSize === "large" ? record.textSize : "normal",
    sendShortcut: record.sendShortcut === "modifier" ? "modifier" : "enter",
    reduceMotion: record.reduceMotion === true,
  };
}

export function readDisplayPreferences(): DisplayPreferences {
  if (typeof window === "undefined") return defaultDisplayPreferences;
  let text: string | null;
  try {
    text = window.localStorage.getItem(displayPreferencesKey);
  } catch {
    return defaultDisplayPreferences;
  }
  return pageCache.read(text);
}

export function applyDisplayPreferences(): void {
  const preferences = readDisplayPreferences();
  const root = document.documentElement;
  root.setAttribute("data-chat-font", preferences.font);
  root.setAttribute("data-chat-size", preferences.textSize);
  root.setAttribute("data-reduce-motion", preferences.reduceMotion ? "true" : "false");
}

/** Stores the merged preferences; only when that works are they applied and announced. */
export function saveDisplayPreferences(changes: Partial<DisplayPreferences>): void {
  const merged = { ...readDisplayPreferences(), ...changes };
  try {
    window.localStorage.setItem(displayPreferencesKey, JSON.stringify(merged));
  } catch {
    return;
  }
  applyDisplayPreferences();
  window.dispatchEvent(new Event(displayPreferencesEvent));
}

/** Applies the preferences now and on every change (this window's or another window's); answers the unsubscribe. */
export function subscribeDisplayPreferences(onChange: () => void): () => void {
  const handler = () => {
    applyDisplayPreferences();
    onChange();
  };
  window.addEventListener(displayPreferencesEvent, handler);
  window.addEventListener("storage", handler);
  applyDisplayPreferences();
  return () => {
    window.removeEventListener(displayPreferencesEvent, handler);
    window.removeEventListener("storage", handler);
  };
}
