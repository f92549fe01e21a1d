// The screens that the sign-in screen and the chat's first frame never show, each a script chunk of its own.

import { createLazyModule, lazyView, AppFrame } from "../foundation";
import type { CodeWorkspacesProps } from "../code/workspaces/CodeWorkspaces";
import type { LibraryPageProps } from "../settings/LibraryPage";
import type { ProfilePageProps } from "../settings/ProfilePage";
import type { SettingsDialogProps } from "../settings/SettingsDialog";
import { activityTexts } from "../settings/activityTexts";
import { libraryTexts } from "../settings/libraryTexts";
import { CodeLoadFailed } from "./CodeLoadFailed";
import { lazyScreenTexts } from "./lazyScreenTexts";
import { ScreenLoadFailed } from "./ScreenLoadFailed";

export const settingsDialogModule = createLazyModule(() =>
  import("../settings/SettingsDialog").then((chunk) => chunk.SettingsDialog),
);
export const libraryPageModule = createLazyModule(() =>
  import("../settings/LibraryPage").then((chunk) => chunk.LibraryPage),
);
export const profilePageModule = createLazyModule(() =>
  import("../settings/ProfilePage").then((chunk) => chunk.ProfilePage),
);
export const codeWorkspacesModule = createLazyModule(() =>
  import("../code/workspaces/CodeWorkspaces").then((chunk) => chunk.CodeWorkspaces),
);

/** The settings dialog, mounted from its first opening on; a failed load closes it with a toast. */
export const LazySettingsDialog = lazyView<SettingsDialogProps>(settingsDialogModule, {
  failureText: lazyScreenTexts.settingsFailed,
  onFailure: (props) => props.onClose(),
});

/** The library page; its frame stands while the page's script loads. */
export const LazyLibraryPage = lazyView<LibraryPageProps>(libraryPageModule, {
  failureText: lazyScreenTexts.libraryFailed,
  fallback: ({ shell }) => <AppFrame shell={shell} title={libraryTexts.title} subtitle={libraryTexts.subtitle} />,
  failed: ({ shell }, retry) => (
    <ScreenLoadFailed shell={shell} title={libraryTexts.title} text={lazyScreenTexts.libraryFailed} onRetry={retry} />
  ),
});

/** The profile page; its frame stands while the page's script loads. */
export const LazyProfilePage = lazyView<ProfilePageProps>(profilePageModule, {
  failureText: lazyScreenTexts.profileFailed,
  fallback: ({ shell }) => <AppFrame shell={shell} title={activityTexts.title} />,
  failed: ({ shell }, retry) => (
    <ScreenLoadFailed shell={shell} title={activityTexts.title} text={lazyScreenTexts.profileFailed} onRetry={retry} />
  ),
});

/** The coding workspace: asked for as soon as it is mounted, which is as soon as somebody is signed in. */
export const LazyCodeWorkspaces = lazyView<CodeWorkspacesProps>(codeWorkspacesModule, {
  failureText: lazyScreenTexts.codeFailed,
  failed: (_props, retry) => <CodeLoadFailed onRetry={retry} />,
});
