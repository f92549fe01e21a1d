import { useCallback } from "react";
import { AppFrame, type AppFrameProps } from "../foundation";
import { ActivityView } from "./ActivityView";
import { exportActivity } from "./activityExport";
import { activityTexts } from "./activityTexts";

export type ProfilePageProps = {
  serverUrl: string;
  token: string;
  shell: AppFrameProps["shell"];
  onUnauthorized: () => void;
  onEdit: () => void;
};

/** Thrown by the activity load; the view shows its own failure text. */
export class ActivityLoadError extends Error {}

/** The user's private activity over the last year, inside the page frame. */
export function ProfilePage({ serverUrl, token, shell, onUnauthorized, onEdit }: ProfilePageProps) {
  const load = useCallback(async (): Promise<unknown> => {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    const response = await fetch(`${serverUrl}/api/profile/activity?timeZone=${encodeURIComponent(zone)}`, {
      headers: { authorization: `Bearer ${token}` },
      cache: "no-store",
    });
    if (response.status === 401) {
      onUnauthorized();
      throw new ActivityLoadError(String(response.status));
    }
    if (!response.ok) throw new ActivityLoadError(String(response.status));
    return (await response.json()) as unknown;
  }, [serverUrl, token, onUnauthorized]);

  const { onNavigate } = shell;
  const onBack = useCallback(() => onNavigate("/chat"), [onNavigate]);
  const onExport = useCallback((record: unknown) => void exportActivity(record), []);

  return (
    <AppFrame shell={shell} title={activityTexts.title}>
      <ActivityView load={load} onBack={onBack} onEdit={onEdit} onExport={onExport} />
    </AppFrame>
  );
}
