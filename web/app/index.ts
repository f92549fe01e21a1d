// The app root: sign-in gate, routes, navigation and sign-out.

export { App } from "./App";
export type { Me, AccountLoad } from "./loadAccount";
export { loadAccount, readMe } from "./loadAccount";
export { internalRoutes, chatRoutes, activePathOf, hashAliasOf, conversationIdOf, chatModeFor } from "./routes";
export type { ChatMode } from "./routes";
export { settingsSectionFor, settingsSectionIds } from "./settingsSectionFor";
export type { SettingsSectionId } from "./settingsSectionFor";
export { documentFileName, exportDocument, exportFailedText } from "./exportDocument";
export { outsideLinkOf } from "./useOutsideLinks";
