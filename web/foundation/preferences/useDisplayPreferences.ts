import { useSyncExternalStore } from "react";
import {
  defaultDisplayPreferences,
  readDisplayPreferences,
  subscribeDisplayPreferences,
  type DisplayPreferences,
} from "./displayPreferences";

/** The current display preferences; re-renders on every change. */
export function useDisplayPreferences(): DisplayPreferences {
  return useSyncExternalStore(subscribeDisplayPreferences, readDisplayPreferences, () => defaultDisplayPreferences);
}
