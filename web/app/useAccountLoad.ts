import { useEffect } from "react";
import { loadAccount } from "./loadAccount";
import type { Account } from "./useAccount";
import type { Session } from "./useSession";

/** The account load of the current client; a load that a newer client, token or retry superseded writes nothing. */
export function useAccountLoad(serverUrl: string, session: Session, account: Account): void {
  const { client, token, tokenRef, signOutLocal } = session;
  const { retryCount, startLoad, applyLoad, failLoad } = account;
  useEffect(() => {
    if (!client || !token) return;
    let wanted = true;
    // A sign-out inside the load (a 401 of the client) ends it before React has re-rendered.
    const stillWanted = () => wanted && tokenRef.current === token;
    // A new client's load starts from a clean account state.
    startLoad();
    loadAccount(serverUrl, token, client).then(
      (result) => {
        if (!stillWanted()) return;
        if (result.kind === "unauthorized") {
          signOutLocal();
          return;
        }
        applyLoad(result);
      },
      () => {
        if (!stillWanted()) return;
        failLoad();
      },
    );
    return () => {
      wanted = false;
    };
  }, [serverUrl, client, token, tokenRef, retryCount, signOutLocal, startLoad, applyLoad, failLoad]);
}
