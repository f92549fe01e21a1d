/** The application version; must equal the application configuration's. */
export const appVersion = "0.5.8";
