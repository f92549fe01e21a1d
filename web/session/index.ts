// The session subsystem's surface. Other subsystems import from here only.

export { loadToken, saveToken, clearToken, signOutDevice, saveTokenFailedText } from "./tokenStore";

export { LoginScreen } from "./LoginScreen";
export type { LoginScreenProps } from "./LoginScreen";
export { loginProviders } from "./loginProviders";
export type { LoginProvider, LoginProviderId } from "./loginProviders";
export { createPendingLogin, readPendingLogin, pendingLoginKey, pendingLoginLifetimeMs } from "./pendingLogin";
export type { PendingLogin } from "./pendingLogin";
export { loginUrl } from "./loginUrl";
export type { LoginMethod } from "./loginUrl";
export { checkLoginCallback } from "./checkLoginCallback";
export { exchangeLoginCode } from "./exchangeLoginCode";
export { signInTexts } from "./signInTexts";
