// The session subsystem's surface. Other subsystems import from here only.

export { loadToken, saveToken, clearToken, signOutDevice, saveTokenFailedText } from "./tokenStore";
