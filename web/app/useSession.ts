import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { clearToken, loadToken, saveToken, signOutDevice } from "../session/tokenStore";
import { DesktopApiClient, useLatest } from "../foundation";

/**
 * The session: its token, restored from the store at start and kept there after a sign-in, one client per token,
 * and the two roads of signing out. `onSignedOut` clears what the session showed.
 */
export function useSession(serverUrl: string, onSignedOut: () => void) {
  const [token, setTokenState] = useState<string | null>(null);
  const [restoring, setRestoring] = useState(true);
  // Read by answers that arrive later: the token of the moment and the session's client.
  const tokenRef = useRef<string | null>(null);
  const clientRef = useRef<DesktopApiClient | null>(null);
  const signedOut = useLatest(onSignedOut);

  const setToken = useCallback((next: string | null) => {
    tokenRef.current = next;
    setTokenState(next);
  }, []);

  const signOutLocal = useCallback(() => {
    void clearToken();
    signedOut.current();
    setToken(null);
  }, [setToken, signedOut]);

  const signOut = useCallback(() => {
    const current = tokenRef.current;
    if (current) void signOutDevice(serverUrl, current);
    signOutLocal();
  }, [serverUrl, signOutLocal]);

  // One client per token. A client that is no longer the session's signs nobody out.
  const client = useMemo(() => {
    if (!token) return null;
    // eslint-disable-next-line react-hooks/refs -- the client calls this back on a 401, never during render
    const made: DesktopApiClient = new DesktopApiClient(serverUrl, token, () => {
      if (clientRef.current === made) signOutLocal();
    });
    return made;
  }, [serverUrl, token, signOutLocal]);
  useLayoutEffect(() => {
    clientRef.current = client;
  }, [client]);

  useEffect(() => {
    let wanted = true;
    void loadToken().then((stored) => {
      if (!wanted) return;
      setToken(stored);
      setRestoring(false);
    });
    return () => {
      wanted = false;
    };
  }, [setToken]);

  const onAuthed = useCallback(
    async (newToken: string) => {
      await saveToken(newToken);
      setToken(newToken);
    },
    [setToken],
  );

  return { token, restoring, client, tokenRef, clientRef, signOutLocal, signOut, onAuthed };
}

export type Session = ReturnType<typeof useSession>;
