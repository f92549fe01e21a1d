import { useCallback } from "react";
import { openOnWeb, type Conversation, type DesktopApiClient, type Message } from "../foundation";
import { activePathOf, chatRoutes, conversationIdOf, hashAliasOf, internalRoutes } from "./routes";
import { settingsSectionFor } from "./settingsSectionFor";
import type { OpenConversation, Route } from "./useRoute";
import type { Session } from "./useSession";

function openConversationOf(answer: unknown): OpenConversation | null {
  if (typeof answer !== "object" || answer === null) return null;
  const { conversation, messages } = answer as { conversation?: unknown; messages?: unknown };
  if (typeof conversation !== "object" || conversation === null || !Array.isArray(messages)) return null;
  return { conversation: conversation as Conversation, messages: messages as Message[] };
}

export type NavigateOptions = {
  serverUrl: string;
  session: Pick<Session, "clientRef" | "tokenRef">;
  route: Route;
  openSettings: (section?: string) => void;
  refreshConversations: (from: DesktopApiClient) => void;
};

/**
 * Where a link of the app leads: "/settings" opens the dialog, the chat's routes and "/chat/<id>" (fetched first)
 * change the route, the other internal pages too, and everything else opens on the web. Pages keep this function
 * past the session they got it from: it reads the session of the moment.
 */
export function useNavigate({ serverUrl, session, route, openSettings, refreshConversations }: NavigateOptions) {
  const { clientRef, tokenRef } = session;
  const { setPath, setConversationLoading, setConversationFailed, setOpenConversation, startNavigation } = route;
  return useCallback(
    (target: string) => {
      const client = clientRef.current;
      if (!client || !tokenRef.current) return;
      const before = activePathOf(target);
      if (before === "/settings") {
        openSettings(settingsSectionFor(hashAliasOf(target)));
        return;
      }
      const current = startNavigation();
      setConversationFailed(false);
      setConversationLoading(false);
      if (chatRoutes.has(target)) {
        setPath(target);
        setOpenConversation(null);
        refreshConversations(client);
        return;
      }
      const conversationId = conversationIdOf(target);
      if (conversationId !== null) {
        setPath(target);
        setConversationLoading(true);
        setOpenConversation(null);
        client.conversations
          .get(conversationId)
          .then(
            (answer) => {
              if (!current()) return;
              const opened = openConversationOf(answer);
              if (opened) setOpenConversation(opened);
              else setConversationFailed(true);
            },
            () => {
              if (current()) setConversationFailed(true);
            },
          )
          .finally(() => {
            if (current()) setConversationLoading(false);
          });
        refreshConversations(client);
        return;
      }
      if (internalRoutes.has(before)) {
        setPath(target);
        return;
      }
      void openOnWeb(serverUrl, tokenRef.current, target);
    },
    [
      serverUrl,
      clientRef,
      tokenRef,
      openSettings,
      refreshConversations,
      setPath,
      setConversationLoading,
      setConversationFailed,
      setOpenConversation,
      startNavigation,
    ],
  );
}
