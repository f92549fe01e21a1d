// The presence loop of the coding page: this computer announced every 4 s while a token is known.
import { useEffect, useEffectEvent } from "react";
import { invoke } from "../../foundation";
import type { CreatePresence, OpenSession, PresenceProject, SessionOpenRequest } from "./presenceTypes";
import { computerClientId } from "./workspaceList";
import { appClosingText, fallbackComputerName, fallbackComputerPlatform } from "./workspacesTexts";

const presencePollMs = 4_000;

export interface PresenceState {
  id: string | null;
  online: boolean;
  error: string | null;
}

export interface ComputerPresenceOptions {
  serverUrl: string;
  token: string;
  email: string;
  createPresence: CreatePresence;
  projects: () => PresenceProject[];
  /** Opens the asked session; `live` turns false once this presence is stopped. */
  openSession: (request: SessionOpenRequest, computerId: string, live: () => boolean) => Promise<string>;
  onPolled: (state: PresenceState) => void;
  /** Called when the presence stops (the page goes away, or the account or token changes). */
  onStop: () => void;
}

async function computerIdentity(): Promise<{ name: string; platform: string }> {
  try {
    const info = await invoke("code_computer_info", {});
    if (typeof info === "object" && info !== null) {
      const { name, platform } = info as Record<string, unknown>;
      if (typeof name === "string" && typeof platform === "string") return { name, platform };
    }
  } catch {
    // The fallback identity below.
  }
  return { name: fallbackComputerName, platform: fallbackComputerPlatform };
}

export function useComputerPresence(options: ComputerPresenceOptions): void {
  const { serverUrl, token, email, createPresence } = options;
  const projects = useEffectEvent(() => options.projects());
  const openSession = useEffectEvent((request: SessionOpenRequest, computerId: string, live: () => boolean) =>
    options.openSession(request, computerId, live),
  );
  const onPolled = useEffectEvent((state: PresenceState) => {
    options.onPolled(state);
  });
  const onStop = useEffectEvent(() => {
    options.onStop();
  });

  useEffect(() => {
    if (token === "") return;
    let live = true;
    let timer: ReturnType<typeof setInterval> | undefined;
    const isLive = () => live;
    const open: OpenSession = (request, computerId) =>
      live ? openSession(request, computerId, isLive) : Promise.reject(new Error(appClosingText));
    void computerIdentity().then((identity) => {
      if (!live) return;
      const presence = createPresence({
        serverUrl,
        token,
        identity: { ...identity, clientId: computerClientId(email) },
      });
      const tick = () => {
        presence
          .poll(projects(), open)
          .catch(() => undefined)
          .finally(() => {
            if (live) onPolled({ id: presence.id, online: presence.online, error: presence.error });
          });
      };
      tick();
      timer = setInterval(tick, presencePollMs);
    });
    return () => {
      live = false;
      clearInterval(timer);
      onStop();
    };
  }, [createPresence, email, serverUrl, token]);
}
