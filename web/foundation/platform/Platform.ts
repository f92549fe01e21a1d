import { createContext } from "react";
import type { ApiClient } from "../api/ApiClient";

/** What a page needs of its surroundings. */
export type Platform = {
  /** The app root's navigation. */
  navigate: (path: string) => void;
  /** Sets the current route without any navigation work. */
  replaceUrl: (path: string) => void;
  /** The current route, "#" part included. */
  pathname: string;
  /** Writes the text to the system clipboard; rejects when that fails. */
  copyText: (text: string) => Promise<void>;
  /** Asks where to save and writes the data; always resolves (a failure is one error toast). */
  saveBlob: (data: SavableData, name: string) => Promise<void>;
  /** Fetches a file of the service with the session token and saves it, in the background. */
  download: (urlOrPath: string) => void;
};

export type SavableData = Blob | ArrayBuffer | Uint8Array;

export const TransportContext = createContext<ApiClient | null>(null);
export const PlatformContext = createContext<Platform | null>(null);
